#pragma once

#include <cstdint>

// One input event as the window system reports it. Type numbers, key symbols and
// button numbers are SDL 1.2's, so the Engine's input table reads the same
// whichever back end delivers the events.
struct InputEvent {
  enum Type : int {
    kKeyDown = 2,
    kKeyUp = 3,
    kMouseMotion = 4,
    kButtonDown = 5,
    kButtonUp = 6,
    kQuit = 12,
  };
  int type = 0;
  int key = 0;           // key events: the key symbol
  int button = 0;        // button events: the button number (1 left, 3 right)
  std::uint16_t x = 0;   // motion events: window pixel, from the left
  std::uint16_t y = 0;   // motion events: window pixel, from the top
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
