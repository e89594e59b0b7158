#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/GlibcRandom.h"

// The built-in generator stands in for the C library's rand() where that draws
// another sequence; here, on the C library it copies, both must agree draw for draw.
TEST(GlibcRandomTest, DrawsWhatTheHostRandDrawsForEverySeed) {
  const unsigned seeds[] = {0u, 1u, 2u, 7u, 12u, 26u, 35u, 2026u, 123456789u, 2147483647u,
                            2147483648u, 3000000000u, 4294967295u};
  constexpr int kDraws = 2000;  // well past the 34 words the feedback reaches back
  for (unsigned seed : seeds) {
    std::srand(seed);
    GlibcRandom builtIn;
    builtIn.seed(seed);
    for (int draw = 0; draw < kDraws; ++draw) {
      const int expected = std::rand();
      ASSERT_EQ(builtIn.next(), expected) << "seed " << seed << ", draw " << draw;
    }
  }
}

TEST(GlibcRandomTest, UnseededDrawsAsAfterSeedOne) {
  GlibcRandom unseeded;
  GlibcRandom seeded;
  seeded.seed(1);
  for (int draw = 0; draw < 100; ++draw) ASSERT_EQ(unseeded.next(), seeded.next());
  // The sequence glibc documents for srand(1): 1804289383, 846930886, ...
  GlibcRandom fresh;
  EXPECT_EQ(fresh.next(), 1804289383);
  EXPECT_EQ(fresh.next(), 846930886);
}
