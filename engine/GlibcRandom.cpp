#include "engine/GlibcRandom.h"

namespace {
constexpr std::int64_t kModulus = 2147483647;  // 2^31 - 1, the seeding generator's prime
constexpr std::int64_t kMultiplier = 16807;    // the seeding generator's factor
}  // namespace

void GlibcRandom::seed(unsigned seed) {
  if (seed == 0) seed = 1;
  // The seed is kept as a signed 32-bit word, so seeds from 2^31 up start negative;
  // the seeding product stays a true remainder in 0..2^31-2 after that.
  std::int64_t word = static_cast<std::int32_t>(seed);
  state_[0] = static_cast<std::uint32_t>(word);
  for (int i = 1; i < kDegree; ++i) {
    // Schrage's decomposition, as the C library computes it: the same remainder,
    // and the same (negative) numbers for a negative first word.
    const std::int64_t high = word / 127773;
    const std::int64_t low = word % 127773;
    word = kMultiplier * low - 2836 * high;
    if (word < 0) word += kModulus;
    state_[i] = static_cast<std::uint32_t>(word);
  }
  // r[31..33] are r[0..2] again, the same words of the ring: the first word made is
  // r[34], written over r[3].
  oldest_ = kSeparation;
  for (int i = 0; i < kDiscarded; ++i) next();
}

int GlibcRandom::next() {
  // r[i] = r[i-31] + r[i-3]; the ring holds the last 31 words, oldest first at oldest_.
  const int tap = (oldest_ + kDegree - kSeparation) % kDegree;
  state_[oldest_] += state_[tap];
  const std::uint32_t word = state_[oldest_];
  oldest_ = (oldest_ + 1) % kDegree;
  return static_cast<int>(word >> 1);
}
