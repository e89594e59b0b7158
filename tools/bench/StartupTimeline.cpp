#include "tools/bench/StartupTimeline.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long long monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long long origin() {
  static const long long start = [] {
    const char* launched = std::getenv("DEZUDODI_BENCH_LAUNCH_NS");
    return launched != nullptr ? std::atoll(launched) : monotonicNanoseconds();
  }();
  return start;
}

// Resident memory now, in KiB: what each step adds shows where the peak comes from.
long residentKilobytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

void StartupTimeline::mark(const char* step) {
  const double ms = (monotonicNanoseconds() - origin()) / 1.0e6;
  std::printf("timeline %s %.2f %ld\n", step, ms, residentKilobytes());
  std::fflush(stdout);
}
