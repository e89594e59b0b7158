/*
 * Each entity takes the next process-wide serial, and its destructor clears the owner pointer
 * registered through setOwnerRef.
 */
#include "scenes/Entity.h"

namespace {
std::uint64_t g_lastSerial = 0;
}  // namespace

Entity::Entity(int x, int y, float depthBias)
    : depthBias(depthBias), x(static_cast<float>(x)), y(static_cast<float>(y)), serial_(++g_lastSerial) {}

Entity::~Entity() {
  if (ownerRef.slot != nullptr) ownerRef.clear(ownerRef.slot);
}
