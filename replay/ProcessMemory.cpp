/*
 * Reads the current resident size from /proc/self/statm, whose second field counts pages, and the
 * peak from getrusage.
 */
#include "replay/ProcessMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

long ProcessMemory::residentKilobytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  // Pages times KiB per page: 100 pages of 4096 bytes give 400.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long ProcessMemory::peakKilobytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
