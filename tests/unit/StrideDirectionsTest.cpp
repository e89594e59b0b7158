#include <gtest/gtest.h>

#include <cmath>

#include "behaviour/Talker.h"
#include "behaviour/StrideDirections.inc"

// The table stands in for the C library's sin and cos of each stride angle, so that
// builds on other C libraries walk as Debian's does; on Debian's it must be exactly
// what sin and cos give, bit for bit, or every replay would move.
TEST(StrideDirectionsTest, AreTheCLibrarysSinesAndCosinesOfEveryStrideAngle) {
  for (int step = 0; step < Talker::kAngleSteps; ++step) {
    const double angle = step * Talker::kAngleStep;
    ASSERT_EQ(kStrideSines[step], std::sin(angle)) << "step " << step;
    ASSERT_EQ(kStrideCosines[step], std::cos(angle)) << "step " << step;
  }
}
