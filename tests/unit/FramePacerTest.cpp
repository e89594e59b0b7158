// Frame pacing: a loop far faster than any display sleeps away the rest of a 60 Hz
// frame; one the display already holds, or a slow one, never sleeps; switched off,
// nothing sleeps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/comforts/FramePacer.h"

namespace {

// Time moves only when a frame's work or a sleep moves it.
class FakeClock : public FramePacer::Clock {
 public:
  double now() override { return time; }
  void sleep(double seconds) override {
    sleeps.push_back(seconds);
    time += seconds;
  }
  double time = 100.0;
  std::vector<double> sleeps;
};

// Runs `frames` frames of `work` seconds each; returns the frames per second.
double run(FramePacer& pacer, FakeClock& clock, int frames, double work) {
  const double start = clock.time;
  for (int i = 0; i < frames; ++i) {
    clock.time += work;
    pacer.frameDone();
  }
  return frames / (clock.time - start);
}

TEST(FramePacer, FramesFarFasterThanADisplayArePacedTo60Hz) {
  FakeClock clock;
  FramePacer pacer(clock, true);
  const double rate = run(pacer, clock, 120, 0.003);  // 333 frames a second unpaced
  EXPECT_NEAR(rate, FramePacer::kFrameRate, 1.0);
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

TEST(FramePacer, FramesTheDisplayOrTheWorkAlreadyHoldsAreNotSlowed) {
  for (const double work : {1.0 / 60, 1.0 / 144, 0.030}) {
    FakeClock clock;
    FramePacer pacer(clock, true);
    run(pacer, clock, 60, work);
    EXPECT_TRUE(clock.sleeps.empty()) << work;
  }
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
