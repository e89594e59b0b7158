#pragma once

#include <cstdint>
#include <deque>

// Every random number of the game comes from here, in the order the game's rules
// draw them. In play it is the C library's rand(), so a session is reproduced by
// its seed and its input. Tests can seed rand() or script the numbers outright to
// force each branch.
class Random {
 public:
  // The next number: the oldest scripted one if any is left, else rand().
  static int draw();
  // The next draws return these numbers, in order, before rand() takes over again.
  static void script(std::deque<int> numbers);
  // Scripted numbers not yet drawn.
  static std::size_t scriptedLeft();
  // How many numbers have been drawn since start-up (or since resetCount).
  static std::uint64_t count();
  static void resetCount();
  // Forgets any script and seeds rand().
  static void seed(unsigned seed);
};
