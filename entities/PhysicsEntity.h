#pragma once

#include "scenes/Entity.h"

// Base of everything that walks: moves by its velocity, but never closer into
// another walker. Overlapping walkers are not pushed apart, only kept from closing in.
class PhysicsEntity : public Entity {
 public:
  // Moves by the velocity with the avoidance of the other walkers; never ends itself.
  bool update(float dt) override;

  float vx = 0.0f;  // units per second
  float vy = 0.0f;
  float radius;  // units

 protected:
  PhysicsEntity(float radius, int x, int y);
};
