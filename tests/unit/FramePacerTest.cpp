// Frame pacing: a frame that ends before the display's next refresh, its swap not
// having waited, sleeps until that refresh, whatever its length; the refreshes stay a
// period apart however late a sleep wakes; a frame the display's swap already held,
// or a slow one, never sleeps; switched off, nothing sleeps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/comforts/FramePacer.h"

namespace {

constexpr double kPeriod = 1.0 / FramePacer::kFrameRate;  // s

// Time moves only when a frame's work or a sleep moves it; a sleep wakes `lateWake`
// seconds after the moment asked for, as a busy machine's sleeps do.
class FakeClock : public FramePacer::Clock {
 public:
  double now() override { return time; }
  void sleepUntil(double moment) override {
    sleeps.push_back(moment - time);
    time = moment + lateWake;
  }
  double time = 100.0;
  double lateWake = 0.0;
  std::vector<double> sleeps;  // s, how long each sleep was asked to last
};

// Runs `frames` frames of `work` seconds each with no vertical sync; returns the
// frames per second.
double run(FramePacer& pacer, FakeClock& clock, int frames, double work) {
  const double start = clock.time;
  for (int i = 0; i < frames; ++i) {
    clock.time += work;
    pacer.frameDone();
  }
  return frames / (clock.time - start);
}

TEST(FramePacer, AFrameEndingBeforeTheRefreshSleepsUntilIt) {
  // From a menu frame far faster than the display to a late-game frame of software
  // GL that takes most of the refresh.
  for (const double work : {0.001, 0.003, 0.006, 0.010, 0.015}) {
    FakeClock clock;
    FramePacer pacer(clock, true);
    EXPECT_NEAR(run(pacer, clock, 120, work), FramePacer::kFrameRate, 0.6) << work;
    ASSERT_EQ(clock.sleeps.size(), 119u) << work;  // every frame after the first
    EXPECT_NEAR(clock.sleeps.back(), kPeriod - work, 1e-9) << work;
  }
}

TEST(FramePacer, FramesArePacedToTheDisplaysOwnRateWhenItIsBelievable) {
  struct Case {
    double reported;  // Hz, as the display says
    double paced;     // Hz, what the loop runs at
  };
  const Case cases[] = {{75.0, 75.0},  {50.0, 50.0}, {0.0, 60.0},
                        {-60.0, 60.0}, {1.0, 60.0},  {100000.0, 60.0}};
  for (const Case& c : cases) {
    FakeClock clock;
    FramePacer pacer(clock, true);
    pacer.setDisplayRate(c.reported);
    EXPECT_NEAR(run(pacer, clock, 120, 0.002), c.paced, 1.0) << c.reported;
  }
}

TEST(FramePacer, SleepsThatWakeLateDoNotMoveTheRefreshesAfterThem) {
  FakeClock clock;
  clock.lateWake = 0.0005;  // every sleep half a millisecond late
  FramePacer pacer(clock, true);
  const int frames = 600;
  run(pacer, clock, 1, 0.005);
  const double start = clock.time;
  run(pacer, clock, frames, 0.005);
  // Ten seconds of frames take ten seconds, not ten plus 600 late wake-ups.
  EXPECT_NEAR(clock.time - start, frames * kPeriod, 0.001);
}

TEST(FramePacer, FramesTheSwapHeldAtTheRefreshNeverSleep) {
  // Vertical sync: the swap returns at the display's next refresh, whatever the
  // work, the display's refreshes at a phase of their own.
  for (const double work : {0.002, 0.010, 0.016}) {
    FakeClock clock;
    FramePacer pacer(clock, true);
    const double phase = 0.004;  // s
    for (int i = 0; i < 120; ++i) {
      clock.time += work;
      clock.time = phase + std::ceil((clock.time - phase) / kPeriod) * kPeriod;
      pacer.frameDone();
    }
    double slept = 0.0;
    for (const double sleep : clock.sleeps) slept += sleep;
    EXPECT_LT(slept, 1e-6) << work;  // at most a rounding of the refresh times
  }
}

TEST(FramePacer, SlowFramesAreNotSlowedAndAFrameAfterALongOneIsPacedFromItsEnd) {
  FakeClock clock;
  FramePacer pacer(clock, true);
  run(pacer, clock, 30, 0.030);
  EXPECT_TRUE(clock.sleeps.empty());
  // A fast frame right after a slow one: a refresh from the slow one's end, not a
  // burst to catch up with the refreshes the slow frames missed.
  const double slowEnd = clock.time;
  run(pacer, clock, 1, 0.002);
  EXPECT_NEAR(clock.time - slowEnd, kPeriod, 1e-9);
}

TEST(FramePacer, SwitchedOffItNeverSleeps) {
  FakeClock clock;
  FramePacer pacer(clock, false);
  const double rate = run(pacer, clock, 100, 0.001);
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_NEAR(rate, 1000.0, 1.0);
}

TEST(FramePacer, TheEnvironmentSwitchesItOff) {
  unsetenv(FramePacer::kSwitch);
  EXPECT_TRUE(FramePacer::wantedByEnvironment());
  setenv(FramePacer::kSwitch, "off", 1);
  EXPECT_FALSE(FramePacer::wantedByEnvironment());
  setenv(FramePacer::kSwitch, "on", 1);
  EXPECT_TRUE(FramePacer::wantedByEnvironment());
  unsetenv(FramePacer::kSwitch);
}

}  // namespace
