#include "app/comforts/FramePacer.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
class SteadyClock : public FramePacer::Clock {
 public:
  double now() override {
    const std::chrono::duration<double> since = std::chrono::steady_clock::now().time_since_epoch();
    return since.count();
  }
  void sleepUntil(double moment) override {
    const std::chrono::duration<double> since(moment);
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(since)));
  }
};
}  // namespace

FramePacer::FramePacer() : ownClock_(new SteadyClock()), clock_(*ownClock_), on_(wantedByEnvironment()) {}

FramePacer::FramePacer(Clock& clock, bool on) : clock_(clock), on_(on) {}

FramePacer::~FramePacer() {
  delete ownClock_;
}

bool FramePacer::wantedByEnvironment() {
  const char* value = std::getenv(kSwitch);
  return value == nullptr || std::strcmp(value, "off") != 0;
}

void FramePacer::setDisplayRate(double hertz) {
  const bool believable = hertz >= kSlowestDisplay && hertz <= kFastestDisplay;
  period_ = 1.0 / (believable ? hertz : kFrameRate);
}

void FramePacer::frameDone() {
  if (!on_) return;
  const double now = clock_.now();
  if (started_ && now < deadline_) {
    clock_.sleepUntil(deadline_);
    // From the deadline, not from the waking: a late wake-up shortens the next
    // frame's sleep instead of moving every later refresh.
    deadline_ += period_;
    return;
  }
  // The display held the frame (its swap waited for the refresh), or the frame's work
  // outlasted the refresh: the next refresh is a period from now.
  deadline_ = now + period_;
  started_ = true;
}
