#pragma once

#include <string>

#include "behaviour/Talker.h"
#include "scenes/EntityRef.h"

// An enemy agitator: wanders, talks any free civilian it meets over until the
// civilian turns, and shoots at the marine when he comes near, more often and more
// precisely as the levels go by. It walks as a civilian does but never shies from
// the edges: it came from there.
class Krasnyk : public Talker {
 public:
  // Always protected for its first second, whether it came as a reinforcement or
  // from a conversion.
  Krasnyk(int x, int y);

  bool update(float dt) override;
  Kind kind() const override { return Kind::kKrasnyk; }
  void receive(std::string message, Human* sender) override;

  // Seconds between shots at the live Game's level.
  static float shotInterval();
  // Radius of the aiming error at the live Game's level, in units; draws one number.
  static float aimError();

  float shotTimer;                // s until the next shot while it has a target
  EntityRef<Human> attackTarget;  // the marine it shoots at

  static constexpr float kNoticeDistance = 120.0f;       // units: noticed below, lost above
  static constexpr float kNoticeAfterProtection = 0.3f;  // s of protection left below which it attacks
  static constexpr float kNoticePeriod = 0.6f;           // s: the gate opens once in every period...
  static constexpr float kNoticeWindow = 0.1f;           // s: ...for this long
  static constexpr int kAimHeight = 8;                   // units above the marine's feet
  static constexpr int kChatSpread = 100;                // tenths of a second
  static constexpr float kChatMinimum = 5.0f;            // s
  static constexpr int kNoticedChatSpread = 80;          // tenths of a second
  static constexpr float kNoticedChatMinimum = 3.0f;     // s
  static constexpr double kFirstShotStep = 0.000390625;  // of an interval per step of 1024: 0..0.4
  static constexpr double kFirstShotMinimum = 0.4;       // of an interval
  static constexpr float kRestScale = 768.0f;            // the rest after a stride is 0..~1.33 s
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
  void attack(float dt);
  static float drawFirstShotTimer();
};
