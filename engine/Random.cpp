/*
 * Numbers come first from the scripted queue, then from the library generator, which is the
 * built-in one when DEZUDODI_BUILTIN_RAND is defined and the C library's otherwise. Every draw
 * adds to the count, scripted or not.
 */
#include "engine/Random.h"

#include <cstdlib>
#include <utility>

#ifdef DEZUDODI_BUILTIN_RAND
#include "engine/GlibcRandom.h"
#endif

namespace {
std::deque<int> g_scripted;
std::uint64_t g_drawCount = 0;

#ifdef DEZUDODI_BUILTIN_RAND
// A target whose C library draws another sequence (the browser's) draws Debian's.
GlibcRandom g_builtIn;
int libraryDraw() { return g_builtIn.next(); }
void librarySeed(unsigned seed) { g_builtIn.seed(seed); }
#else
int libraryDraw() { return std::rand(); }
void librarySeed(unsigned seed) { std::srand(seed); }
#endif
}  // namespace

int Random::draw() {
  ++g_drawCount;
  if (g_scripted.empty()) return libraryDraw();
  int number = g_scripted.front();
  g_scripted.pop_front();
  return number;
}

// The new script replaces any earlier one; it is not appended.
void Random::script(std::deque<int> numbers) { g_scripted = std::move(numbers); }

std::size_t Random::scriptedLeft() { return g_scripted.size(); }

std::uint64_t Random::count() { return g_drawCount; }

void Random::resetCount() { g_drawCount = 0; }

void Random::seed(unsigned seed) {
  // Seeding drops the script but leaves the draw count as it was.
  g_scripted.clear();
  librarySeed(seed);
}
