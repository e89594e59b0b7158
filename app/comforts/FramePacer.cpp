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
  void sleep(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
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
  const double spent = clock_.now() - frameStart_;
  if (started_ && spent < 1.0 / kFastestUnpaced) clock_.sleep(period_ - spent);
  frameStart_ = clock_.now();
  started_ = true;
}
