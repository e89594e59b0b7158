#include "entities/PhysicsEntity.h"

#include <cmath>

#include "engine/Globals.h"
#include "scenes/Scene.h"

namespace {
// A person's footprint is an ellipse twice as wide as it is high: vertical gaps count double.
constexpr float kVerticalWeight = 2.0f;
}  // namespace

PhysicsEntity::PhysicsEntity(float radius, int x, int y) : Entity(x, y), radius(radius) {}

bool PhysicsEntity::update(float dt) {
  float dx = vx * dt;
  float dy = vy * dt;
  for (Entity* entity : g_scene->entities) {
    const auto* other = dynamic_cast<const PhysicsEntity*>(entity);
    if (other == nullptr || other == this) continue;
    // Each test starts from the displacement the earlier ones left.
    const float ex = other->x - (x + dx);
    const float ey = kVerticalWeight * (other->y - (y + dy));
    const float dist = std::sqrt(ex * ex + ey * ey);
    if (dist >= other->radius + radius || dist == 0.0f) continue;
    const float toward = (ex * dx + ey * dy) / dist;
    if (toward <= 0.0f) continue;  // moving away is always allowed
    dx -= toward * ex / dist;
    dy -= toward * ey / dist;
  }
  x += dx;
  y += dy;
  return true;
}
