#pragma once

#include <string>

#include "entities/Human.h"

// The marine the user steers: looks at the reticule, walks where the left button
// points or the arrow keys and WASD push, fires with the right button, reacts to
// its kills, cheers when a wave is cleared and sulks when the game is lost.
class Player : public Human {
 public:
  Player(int x, int y, bool startProtected);

  bool update(float dt) override;
  void draw() override;
  Kind kind() const override { return Kind::kMarine; }
  void receive(std::string message, Human* sender) override;

  float shootCooldown = kStartDelay;  // s until a shot is allowed (needs it below 0)
  float cheerTime = kStartDelay;      // s; held still while strictly between 0 and kHoldFrom
  int cheerPose = 0;                  // 0 victory, 1 side to side, 2 spin

  static constexpr float kStartDelay = 0.5f;     // s a new marine stands still
  static constexpr float kShotInterval = 0.09f;  // s between shots
  static constexpr float kCheerTime = 3.6f;      // s
  static constexpr float kHoldFrom = 3.2f;       // cheerTime below which the marine stands still
  static constexpr float kSulkFrom = 1.0f;       // game-over stateTimer below which it sulks
  static constexpr float kSulkTime = 5.0f;       // s the sad face is kept up each frame
  static constexpr float kCelebrateFrom = 2.7f;  // cheerTime window drawn as a celebration
  static constexpr float kCelebrateUntil = 0.75f;
  static constexpr float kPoseEnd = 1.5f;     // cheerTime from which every cheer shows victory
  static constexpr float kHopPeriod = 0.3f;   // s
  static constexpr float kHopUp = 0.15f;      // s of each hop spent in the air
  static constexpr int kHopHeight = 3;        // units
  static constexpr float kTurnOffset = 0.3f;  // s, pose 1 starts facing left for this long
  static constexpr float kTurnPeriod = 1.2f;  // s, pose 1's full side-to-side turn
  static constexpr float kTurnRight = 0.6f;   // s of each turn spent facing right
  static constexpr float kKeyStep = 10.0f;    // units ahead a key puts the target

 private:
  void cheerIfWaveCleared();
  void steer();
  int celebrationSprite();
};
