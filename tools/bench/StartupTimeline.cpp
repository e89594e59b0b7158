/*
 * Prints one timeline line per named step, with the elapsed milliseconds from an origin fixed once
 * per process and the resident memory from ProcessMemory.
 */
#include "tools/bench/StartupTimeline.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "replay/ProcessMemory.h"

namespace {

long long monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long long origin() {
  // The lambda runs on the first call only, so every later mark shares one origin, and the
  // environment value takes precedence over the clock.
  static const long long start = [] {
    const char* launched = std::getenv("DEZUDODI_BENCH_LAUNCH_NS");
    return launched != nullptr ? std::atoll(launched) : monotonicNanoseconds();
  }();
  return start;
}

}  // namespace

void StartupTimeline::mark(const char* step) {
  const double ms = (monotonicNanoseconds() - origin()) / 1.0e6;
  std::printf("timeline %s %.2f %ld\n", step, ms, ProcessMemory::residentKilobytes());
  // Flushed so a runner reading through a pipe sees each mark as it happens, not at exit.
  std::fflush(stdout);
}
