#pragma once

// This process's memory as the system counts it, for the runner's reports and the
// benchmarks' start-up timeline.
class ProcessMemory {
 public:
  // Resident now, in KiB; 0 where the system does not say.
  static long residentKilobytes();
  // The most ever resident, in KiB.
  static long peakKilobytes();
};
