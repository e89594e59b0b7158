#include "engine/Random.h"

#include <cstdlib>
#include <utility>

namespace {
std::deque<int> g_scripted;
std::uint64_t g_drawCount = 0;
}  // namespace

int Random::draw() {
  ++g_drawCount;
  if (g_scripted.empty()) return std::rand();
  int number = g_scripted.front();
  g_scripted.pop_front();
  return number;
}

void Random::script(std::deque<int> numbers) { g_scripted = std::move(numbers); }

std::size_t Random::scriptedLeft() { return g_scripted.size(); }

std::uint64_t Random::count() { return g_drawCount; }

void Random::resetCount() { g_drawCount = 0; }

void Random::seed(unsigned seed) {
  g_scripted.clear();
  std::srand(seed);
}
