#pragma once

#include <cstdint>

// The GNU C library's rand(): its additive feedback generator of degree 31 (the
// default state size), seeded the way its srand() seeds it. The game draws from the
// C library's rand() on Debian; a target whose C library draws another sequence
// uses this one instead, so a session recorded on one plays back on the other.
//
// The generator: r[0] = seed (0 taken as 1); r[i] = 16807 * r[i-1] mod (2^31 - 1)
// for i in 1..30, the seed read as a signed 32-bit number; r[i] = r[i-31] for i in
// 31..33; then r[i] = r[i-31] + r[i-3] mod 2^32. The first 310 of those are thrown
// away and each draw is the next r[i] shifted right by one bit.
class GlibcRandom {
 public:
  static constexpr int kMax = 2147483647;  // the largest number a draw returns (RAND_MAX)

  // Unseeded, it draws as after seed(1), as the C library does.
  GlibcRandom() { seed(1); }

  void seed(unsigned seed);
  // The next number, 0 to kMax.
  int next();

 private:
  static constexpr int kDegree = 31;    // words of state
  static constexpr int kSeparation = 3;  // the feedback tap: r[i-31] + r[i-3]
  static constexpr int kDiscarded = 310;  // draws thrown away after seeding (10 x the degree)

  std::uint32_t state_[kDegree] = {};
  int oldest_ = kSeparation;  // where r[i-31] lies: the word the next draw replaces
};
