#pragma once

#include "scenes/Entity.h"
#include "scenes/EntityRef.h"

class Human;

// One shot: flies straight at a fixed speed for a limited range and stops at the
// first person or corpse it touches. A hit settles the score (for the player's
// shots in a Game), reports the kill to the shooter and kills the victim.
class Bullet : public Entity {
 public:
  // Aimed from (x, y) at (targetX, targetY); rangeCut shortens the flight.
  Bullet(Human* shooter, int x, int y, int targetX, int targetY, int rangeCut);

  bool update(float dt) override;
  void draw() override;

  EntityRef<Human> shooter;  // may leave the scene while the bullet flies
  float vx = 0.0f;           // units per second
  float vy = 0.0f;
  float lifeTime;  // s of flight left
  bool firedByPlayer;

  static constexpr float kDepthBias = 7.0f;
  static constexpr float kSpeed = 240.0f;       // units per second
  static constexpr int kRange = 84;             // units, less the shooter's cut
  static constexpr float kHitHalfWidth = 6.0f;  // units either side of a target's feet
  static constexpr float kHitHeight = 12.0f;    // units above a target's feet
  static constexpr int kCivvieScore = -50;
  static constexpr int kPersonScore = 100;
  static constexpr int kPuffFrames = 3;
  static constexpr float kPuffFrameTime = 0.05f;  // s

 private:
  // The first person (not the shooter) or corpse whose hit box holds the bullet.
  Entity* firstHit() const;
  void hitPerson(Human* victim);
  void leavePuff(int firstSprite);
};
