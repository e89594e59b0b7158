#pragma once

#include <string>

#include "entities/Human.h"
#include "scenes/EntityRef.h"

// An enemy agitator: wanders, talks any free civilian it meets over until the
// civilian turns, and shoots at the marine when he comes near, more often and more
// precisely as the levels go by.
class Krasnyk : public Human {
 public:
  // Always protected for its first second, whether it came as a reinforcement or
  // from a conversion.
  Krasnyk(int x, int y);

  bool update(float dt) override;
  void receive(std::string message, Human* sender) override;

  // As a civilian says a line, with the agitator's own patience.
  void say(int icon, const std::string& line);

  // Seconds between shots at the live Game's level.
  static float shotInterval();
  // Radius of the aiming error at the live Game's level, in units; draws one number.
  static float aimError();

  // Talk states (`talkState`), as a civilian's.
  static constexpr int kIdle = 0;
  static constexpr int kPending = 1;
  static constexpr int kHolding = 2;

  float actionTimer = 0.0f;  // s until the next talk step or, while idle, the next walking decision
  float shotTimer;           // s until the next shot while it has a target
  int talkState = kIdle;
  EntityRef<Human> attackTarget;  // the marine it shoots at
  float chatTimer;                // s until it next tries to open a conversation
  EntityRef<Human> partner;       // the civilian it talks with; may have left the scene since
  std::string pendingMessage;     // the line to hand over; "" for none

  static constexpr float kNoticeDistance = 120.0f;       // units: noticed below, lost above
  static constexpr float kNoticeAfterProtection = 0.3f;  // s of protection left below which it attacks
  static constexpr float kNoticePeriod = 0.6f;           // s: the gate opens once in every period...
  static constexpr float kNoticeWindow = 0.1f;           // s: ...for this long
  static constexpr int kAimHeight = 8;                   // units above the marine's feet
  static constexpr float kReplyDelay = 1.0f;             // s from saying a line to handing it over
  static constexpr float kHoldTime = 1.5f;               // s it waits for the answer
  static constexpr int kChatSpread = 100;                // tenths of a second
  static constexpr float kChatMinimum = 5.0f;            // s
  static constexpr int kNoticedChatSpread = 80;          // tenths of a second
  static constexpr float kNoticedChatMinimum = 3.0f;     // s
  static constexpr double kFirstShotStep = 0.000390625;  // of an interval per step of 1024: 0..0.4
  static constexpr double kFirstShotMinimum = 0.4;       // of an interval
  static constexpr float kRestScale = 768.0f;            // the rest after a stride is 0..~1.33 s
  static constexpr float kRestMinimum = 0.3f;            // s
  static constexpr float kRangeCutShare = 0.33f;         // of an aiming error, taken off a bullet's flight
  // Skill by level L: interval 0.4 + 1.2 e^(-L/4) s, error (6 + 18 e^(-L/4)) x 1..3 units.
  static constexpr float kShotIntervalFloor = 0.4f;   // s
  static constexpr float kShotIntervalSpan = 1.2f;    // s
  static constexpr float kShotIntervalNoGame = 1.6f;  // s
  static constexpr float kAimErrorFloor = 6.0f;       // units
  static constexpr float kAimErrorSpan = 18.0f;       // units
  static constexpr float kAimErrorNoGame = 16.0f;     // units, plus 0..32
  static constexpr float kSkillLevels = 4.0f;         // levels over which the skill grows by e

 private:
  void notice();
  void openConversation(float dt);
  void talkStep(float dt);
  void wander();
  void attack(float dt);
  // Whether a conversation line from this sender may be answered (see the civilian's).
  bool acceptFrom(Human* sender);
  static float drawChatTimer();
  static float drawFirstShotTimer();
};
