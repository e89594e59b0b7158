#pragma once

#include <string>

#include "entities/Human.h"
#include "scenes/EntityRef.h"

// A person who strolls and talks: civilians and agitators. A line said shows its
// icon at once, is handed to the partner a second later, and the speaker then holds
// still a moment for the answer before it walks on. Each kind keeps only its own
// answers and its own patience.
class Talker : public Human {
 public:
  // What differs in how the kinds wait: to open a conversation, and after a stride.
  struct Pace {
    int chatSpread;     // tenths of a second
    float chatMinimum;  // s
    float restScale;    // the rest after a stride is 0..1023 / restScale s, plus the walk and kRestMinimum
  };

  // Shows the icon, keeps the line to hand over a second later, stops and turns to
  // the partner.
  void say(int icon, const std::string& line);

  // A walking decision's step: a random direction (angle 0 up the field) and a
  // length of 20 to 178 units, most often near the middle.
  struct Stride {
    float dx;
    float dy;
    int length;
  };
  static Stride drawStride();

  // Talk states (`talkState`).
  static constexpr int kIdle = 0;
  static constexpr int kPending = 1;
  static constexpr int kHolding = 2;

  float actionTimer = 0.0f;  // s until the next talk step or, while idle, the next walking decision
  int talkState = kIdle;
  float chatTimer = 0.0f;      // s until it next tries to open a conversation; each kind draws the first
  std::string pendingMessage;  // the line to hand over; "" for none
  EntityRef<Human> partner;    // whom it talks with; may have left the scene since

  static constexpr float kReplyDelay = 1.0f;   // s from saying a line to handing it over
  static constexpr float kHoldTime = 1.5f;     // s the speaker waits for the answer
  static constexpr float kRestMinimum = 0.3f;  // s
  // Walking decisions.
  static constexpr int kAngleSteps = 1024;
  static constexpr double kAngleStep = 0.006135923151542565;  // radians: 2 pi / 1024
  static constexpr int kStrideSpread = 80;                    // units, twice: a stride is 20..178 units
  static constexpr int kStrideMinimum = 20;                   // units

 protected:
  Talker(int spriteBase, int x, int y, bool startProtected, const Pace& pace);

  // Whether a conversation line from this sender may be answered: only when free or
  // from the partner, and the sender becomes the partner.
  bool acceptFrom(Human* sender);
  // The next talk step once the action timer runs out: a walking decision while
  // idle, the line handed over, or the hold ended. False when the talker is done
  // instead and leaves the scene (a civilian who turns).
  bool talkStep(float dt);
  // A fresh wait before it next tries to open a conversation.
  float drawChatTimer() const;
  // A coin toss: one number drawn, odd or not.
  static bool coinOdd();

 private:
  // Ends the hold after a line; false when the talker is done instead.
  virtual bool endHold() { return true; }
  // Lets a kind change a stride before it is walked.
  virtual void steer(Stride& /*stride*/) {}
  void wander();

  Pace pace_;
};
