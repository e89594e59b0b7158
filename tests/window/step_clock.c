/* Preloaded into the game, moves the clock SDL reports as a machine's clock can move:
 *   DEZUDODI_CLOCK_START  milliseconds added to every reading (wrapping at 2^32), so
 *                         a start near 4294967295 meets the 49.7-day wrap soon
 *   DEZUDODI_CLOCK_STEP_AT, DEZUDODI_CLOCK_STEP
 *                         from the first reading at or after STEP_AT (real
 *                         milliseconds), STEP more is added: a negative STEP sets
 *                         the clock back. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>

static long long setting(const char* name) {
  const char* text = getenv(name);
  return text != NULL ? strtoll(text, NULL, 10) : 0;
}

uint32_t SDL_GetTicks(void) {
  static uint32_t (*real)(void) = NULL;
  if (real == NULL) real = (uint32_t (*)(void))dlsym(RTLD_NEXT, "SDL_GetTicks");
  const uint32_t now = real();
  long long offset = setting("DEZUDODI_CLOCK_START");
  const long long stepAt = setting("DEZUDODI_CLOCK_STEP_AT");
  if (stepAt > 0 && now >= stepAt) offset += setting("DEZUDODI_CLOCK_STEP");
  return (uint32_t)(now + offset);
}
