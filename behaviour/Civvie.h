#pragma once

#include <string>

#include "entities/Human.h"
#include "scenes/EntityRef.h"

// A civilian: strolls about, now and then opens small talk, politics or courtship
// with another free civilian nearby, answers the agitators, and at the end of a
// successful agitation turns into one of them.
class Civvie : public Human {
 public:
  Civvie(int x, int y, bool startProtected);

  // False exactly when the civilian has just turned into an agitator.
  bool update(float dt) override;
  void receive(std::string message, Human* sender) override;

  // Shows the icon, keeps the line to hand over a second later, stops and turns to
  // the partner.
  void say(int icon, const std::string& line);

  // The first civilian in list order, other than the seeker and not already taken,
  // standing closer than kTalkDistance to it; null if there is none.
  static Civvie* findFreeCivvie(const Human& seeker);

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
  float chatTimer;             // s until it next tries to open a conversation
  std::string pendingMessage;  // the line to hand over; "" for none
  EntityRef<Human> partner;    // whom it talks with; may have left the scene since
  bool converting = false;     // agreed to turn: counted as an enemy from now on

  static constexpr float kSpeed = 20.0f;          // units per second
  static constexpr float kTalkDistance = 60.0f;   // units, strictly closer to be talked to
  static constexpr float kReplyDelay = 1.0f;      // s from saying a line to handing it over
  static constexpr float kHoldTime = 1.5f;        // s the speaker waits for the answer
  static constexpr int kChatSpread = 200;         // tenths of a second
  static constexpr float kChatMinimum = 10.0f;    // s
  static constexpr int kPopulationLimit = 50;     // civilians in a Game at which courtship fails
  static constexpr int kBirthSpread = 32;         // units: a new-born lands -16..15 off the middle
  static constexpr int kConversionPenalty = 200;  // points
  // Walking decisions.
  static constexpr int kAngleSteps = 1024;
  static constexpr double kAngleStep = 0.006135923151542565;  // radians: 2 pi / 1024
  static constexpr int kStrideSpread = 80;                    // units, twice: a stride is 20..178 units
  static constexpr int kStrideMinimum = 20;                   // units
  static constexpr float kRestScale = 256.0f;                 // the rest after a stride is 0..~4 s
  static constexpr float kRestMinimum = 0.3f;                 // s
  static constexpr int kSideTurnBack = 60;                    // units from the left and right edges
  static constexpr int kBottomTurnBack = 22;                  // units from the bottom edge
  static constexpr int kTopTurnBack = 38;                     // units from the top edge

 private:
  // Whether a conversation line from this sender may be answered: only when free or
  // from the partner, and the sender becomes the partner.
  bool acceptFrom(Human* sender);
  // False once the civilian has turned.
  bool talkStep(float dt);
  void wander();
  // Whether the line is one of the conversation lines a civilian answers under the
  // partner rule.
  static bool answers(const std::string& line);
  void answer(const std::string& line);
  void answerLove();
  void answerCashLove();
  void answerKrasnykHi();
  void giveBirth();
  void convert();
  void openConversation();
};
