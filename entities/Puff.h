#pragma once

#include "scenes/Entity.h"

// A short frame animation at a point: the smoke where a bullet ends, the blood
// where it hits.
class Puff : public Entity {
 public:
  Puff(int firstSprite, int frameCount, float frameTime, int x, int y);

  // At most one frame per update; time lost to a long frame is carried over.
  bool update(float dt) override;
  void draw() override;

  int firstSprite;
  int frameCount;
  float frameTime;  // s per frame
  int frame = 0;
  float frameTimer;  // s left in the current frame
};
