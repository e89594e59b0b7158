#pragma once

// Marks of a start-up for ./bench: each prints "timeline STEP MS KIB": the
// milliseconds since the bench runner launched the process (it passes that moment in
// DEZUDODI_BENCH_LAUNCH_NS, on the monotonic clock; since the first mark when run by
// hand) and the resident memory at that moment.
class StartupTimeline {
 public:
  static void mark(const char* step);
};
