#pragma once

#include <cstdint>
#include <deque>

#include "engine/Platform.h"

// Lets a gamepad play as the keyboard and mouse do. It sits between the machine and
// everything that reads input, the replay recorder included, and turns the pad's
// events into the key, button and pointer events they stand for; so a game played on
// a pad is recorded, and plays back, like any other.
//
// The layout is the common one of pads on Linux (axes 0/1 the left stick, 3/4 the
// right stick, 2/5 the triggers; buttons 0 south, 4/5 shoulders, 6 back, 7 start;
// hat 0 the direction pad):
//   left stick or direction pad   the arrow keys (walk)
//   right stick                   the pointer (aim), moved at a speed, not placed
//   a trigger or a shoulder       the right mouse button (shoot)
//   south button                  the left mouse button (walk to the reticule, menus)
//   start                         the Pause key
//   back                          Escape
// Resting sticks and triggers do nothing: each has a dead zone, and a stick must be
// pushed past a threshold to press its arrow and let back under a lower one to
// release it, so a stick held near the edge does not stutter.
class GamepadPlatform : public Platform {
 public:
  explicit GamepadPlatform(Platform& inner);

  bool pollEvent(InputEvent& event) override;
  std::uint32_t ticks() override { return inner_.ticks(); }

  // Stick positions run -32768..32767; these are fractions of the full throw.
  static constexpr float kWalkPress = 0.5f;     // an arrow goes down beyond this
  static constexpr float kWalkRelease = 0.35f;  // and comes up again below this
  static constexpr float kAimDeadZone = 0.2f;   // the right stick moves nothing below this
  static constexpr int kTriggerPress = 8192;    // a trigger shoots beyond this position
  // Full throw of the right stick: across the 320-unit view in a little over a second.
  static constexpr float kAimSpeed = 280.0f;  // logical units per second
  // A pause in polling (a stall) moves the pointer no further than this much time would.
  static constexpr std::uint32_t kLongestStep = 100;  // milliseconds

  // The pad's controls as SDL 1.2 numbers them.
  static constexpr int kLeftStickX = 0;
  static constexpr int kLeftStickY = 1;
  static constexpr int kLeftTrigger = 2;
  static constexpr int kRightStickX = 3;
  static constexpr int kRightStickY = 4;
  static constexpr int kRightTrigger = 5;
  static constexpr int kSouthButton = 0;
  static constexpr int kLeftShoulder = 4;
  static constexpr int kRightShoulder = 5;
  static constexpr int kBackButton = 6;
  static constexpr int kStartButton = 7;
  static constexpr int kHatUp = 1;  // SDL 1.2's hat bits
  static constexpr int kHatRight = 2;
  static constexpr int kHatDown = 4;
  static constexpr int kHatLeft = 8;

 private:
  // The four walking directions, each held by the stick, the pad or both.
  enum Direction { kUp, kRight, kDown, kLeft, kDirections };
  // What can press the right mouse button.
  enum Shooter { kLeftTriggerHeld, kRightTriggerHeld, kLeftShoulderHeld, kRightShoulderHeld, kShooters };

  void translate(const InputEvent& raw);
  void moveStick(int axis, int value);
  void walkAxis(float position, Direction negative, Direction positive);
  void pressHat(int bits);
  void pressButton(int control, bool down);
  void setShooter(Shooter shooter, bool held);
  void setWalking(Direction direction, bool byStick, bool held);
  void aimFromStick();

  void pushKey(int key, bool down);
  void pushButton(int button, bool down);

  Platform& inner_;
  std::deque<InputEvent> pending_;
  bool pollEnded_ = false;

  bool stickWalks_[kDirections] = {};
  bool padWalks_[kDirections] = {};
  bool shooters_[kShooters] = {};

  float aimX_ = 0.0f;  // right stick, -1..1 past the dead zone, +y down
  float aimY_ = 0.0f;
  // The pointer in window pixels as last seen or placed, kept fractional so slow
  // aiming still moves it.
  float pointerX_;
  float pointerY_;
  std::uint32_t lastAim_ = 0;
  bool aiming_ = false;
};
