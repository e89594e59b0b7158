#pragma once

#include <cstdint>
#include <deque>

#include "engine/Platform.h"

// Lets a gamepad play as the keyboard and mouse do. It sits between the machine and
// everything that reads input, the replay recorder included, and turns the pad's
// events into the key, button and pointer events they stand for; so a game played on
// a pad is recorded, and plays back, like any other.
//
// It reads the standard pad's controls (engine/StandardPad.h), whichever back end
// names them: the desktop's from SDL 2's game-controller mappings, the browser's
// from its Gamepad API's standard layout.
//   left stick or direction pad   the arrow keys (walk)
//   right stick                   the pointer (aim), moved at a speed, not placed
//   a trigger or a shoulder       the right mouse button (shoot)
//   south button                  the left mouse button (walk to the reticule, menus)
//   start                         the Pause key
//   back                          Escape
// Resting sticks and triggers do nothing: each has a dead zone, and a stick must be
// pushed past a threshold to press its arrow and let back under a lower one to
// release it, so a stick held near the edge does not stutter.
//
// Of several pads, the one used last plays: a press or a push on another takes over,
// and whatever the one before held is let go. When the pad that plays is unplugged,
// what it held is let go and its kPadRemoved goes on up (a game in play pauses on
// it); every other pad's plugging in and out stays here.
class GamepadPlatform : public Platform {
 public:
  explicit GamepadPlatform(Platform& inner);

  bool pollEvent(InputEvent& event) override;
  std::uint32_t ticks() override { return inner_.ticks(); }

  // Stick positions run -32768..32767; these are fractions of the full throw.
  static constexpr float kWalkPress = 0.5f;     // an arrow goes down beyond this
  static constexpr float kWalkRelease = 0.35f;  // and comes up again below this
  static constexpr float kAimDeadZone = 0.2f;   // the right stick moves nothing below this
  static constexpr int kTriggerPress = 8192;    // a trigger shoots pulled beyond this (a quarter)
  // Full throw of the right stick: across the 320-unit view in a little over a second.
  static constexpr float kAimSpeed = 280.0f;  // logical units per second
  // A pause in polling (a stall) moves the pointer no further than this much time would.
  static constexpr std::uint32_t kLongestStep = 100;  // milliseconds

  static constexpr int kNoPad = -1;
  // The pad that plays now; kNoPad before any is used.
  int playingPad() const { return playingPad_; }

 private:
  // The four walking directions, each held by the stick, the pad or both.
  enum Direction { kUp, kRight, kDown, kLeft, kDirections };
  // What can press the right mouse button.
  enum Shooter { kLeftTriggerHeld, kRightTriggerHeld, kLeftShoulderHeld, kRightShoulderHeld, kShooters };

  void translate(const InputEvent& raw);
  // True when `raw` comes from the pad that plays, which it may make so.
  bool fromPlayingPad(const InputEvent& raw);
  static bool isUse(const InputEvent& raw);
  void letGoOfEverything();
  void moveStick(int axis, int value);
  void walkAxis(float position, Direction negative, Direction positive);
  void pressButton(int control, bool down);
  void holdKey(int key, bool& held, bool down);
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
  bool southHeld_ = false;
  bool startHeld_ = false;
  bool backHeld_ = false;
  int playingPad_ = kNoPad;

  float aimX_ = 0.0f;  // right stick, -1..1 past the dead zone, +y down
  float aimY_ = 0.0f;
  // The pointer in window pixels as last seen or placed, kept fractional so slow
  // aiming still moves it.
  float pointerX_;
  float pointerY_;
  std::uint32_t lastAim_ = 0;
  bool aiming_ = false;
};
