#pragma once

#include <cstdint>

// One input event as the window system reports it. Type numbers, key symbols and
// button numbers are SDL 1.2's, so the Engine's input table reads the same
// whichever back end delivers the events.
struct InputEvent {
  enum Type : int {
    kFocus = 1,  // the window gained or lost the keyboard, the pointer or its place on screen
    kKeyDown = 2,
    kKeyUp = 3,
    kMouseMotion = 4,
    kButtonDown = 5,
    kButtonUp = 6,
    // A gamepad's controls, in the standard pad's names (engine/StandardPad.h); the
    // layer over the machine turns them into keys and pointer before the game sees
    // them.
    kPadAxis = 7,
    kPadButtonDown = 10,
    kPadButtonUp = 11,
    kQuit = 12,
    kFingerDown = 13,    // a finger touched the picture
    kFingerMotion = 14,  // a finger on the picture moved
    kFingerUp = 15,      // a finger left the picture (or the browser took it away)
    kPadAdded = 16,      // a pad was plugged in (or was there at the start)
    kPadRemoved = 17,    // a pad was unplugged
  };
  // What a focus event is about (SDL 1.2's bits); several may come at once.
  enum Focus : int {
    kPointerFocus = 1,
    kInputFocus = 2,
    kOnScreen = 4,  // lost: the window was iconified
  };
  int type = 0;
  int key = 0;          // key events: the key symbol
  int button = 0;       // button events: the button number (1 left, 3 right)
  std::uint16_t x = 0;  // motion and finger events: window pixel, from the left
  std::uint16_t y = 0;  // motion and finger events: window pixel, from the top
  int control = 0;      // gamepad events: the pad::Axis or pad::Button; finger events: the finger's number
  int value = 0;        // gamepad axis events: its reading (see pad::Axis)
  int pad = 0;          // gamepad events: which pad, a number the back end keeps for it while plugged
  int focus = 0;        // focus events: the Focus bits concerned
  bool gained = false;  // focus events: gained (true) or lost
};

// The machine's event queue and clock: the real one is SDL's, tests script one.
class Platform {
 public:
  virtual ~Platform() = default;
  // Takes the next queued event into `event`; false when the queue is empty.
  virtual bool pollEvent(InputEvent& event) = 0;
  // Milliseconds since start-up.
  virtual std::uint32_t ticks() = 0;
};
