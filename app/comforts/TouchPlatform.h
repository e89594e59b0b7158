#pragma once

#include <cstdint>
#include <deque>

#include "engine/Keys.h"
#include "engine/Platform.h"

// Lets fingers on a touch screen play as the mouse does. It sits between the machine
// and everything that reads input, the replay recorder included, and turns the
// fingers' events into the pointer moves and button presses they stand for; so a
// game played by touch is recorded, and plays back, like any other.
//
//   the first finger on the picture   the reticule goes under it and follows it, and
//                                     the left button is held while it stays (walk
//                                     there; on a menu, choose what it touches)
//   a further finger on the picture   the right button is held while it stays (shoot
//                                     at the reticule, walking or not)
//   a right button from below         (the page's fire control) shoots as ever; a
//                                     first finger put down while it is held only
//                                     aims: the marine stands and shoots where it points
//
// The pointer always moves to a finger before its press, so a tap chooses what is
// under the finger, never what was under the reticule. A press and its release in
// one poll would be a tap the game never sees: such a release waits for the next poll.
class TouchPlatform : public Platform {
 public:
  explicit TouchPlatform(Platform& inner) : inner_(inner) {}

  bool pollEvent(InputEvent& event) override;
  std::uint32_t ticks() override { return inner_.ticks(); }

 private:
  enum Holder { kNone, kLeading, kAiming };  // what the leading finger holds

  void translate(const InputEvent& raw);
  void fingerDown(const InputEvent& raw);
  void fingerMoved(const InputEvent& raw);
  void fingerUp(const InputEvent& raw);
  void setRight();
  void pushMotion(const InputEvent& raw);
  void pushButton(int button, bool down);
  void startPoll();

  Platform& inner_;
  std::deque<InputEvent> pending_;
  std::deque<InputEvent> nextPoll_;  // releases held back a poll
  bool inPoll_ = false;

  bool leading_ = false;  // a finger places the reticule
  int leadingFinger_ = 0;
  bool leftByFinger_ = false;
  int shootingFingers_ = 0;                    // further fingers down
  bool rightFromBelow_ = false;                // the mouse's or the fire control's right button
  bool rightHeld_ = false;                     // as the game was last told
  bool pressedThisPoll_[button::kCount] = {};  // by button number
};
