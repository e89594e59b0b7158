/*
 * Shows frameCount sprites from firstSprite, frameTime each: update steps frame when its timer
 * runs out and ends the puff after the last; draw shows the current sprite.
 */
#include "entities/Puff.h"

#include "engine/Engine.h"
#include "engine/Globals.h"

Puff::Puff(int firstSprite, int frameCount, float frameTime, int x, int y)
    : Entity(x, y),
      firstSprite(firstSprite),
      frameCount(frameCount),
      frameTime(frameTime),
      frameTimer(frameTime) {}

bool Puff::update(float dt) {
  frameTimer -= dt;
  if (frameTimer < 0.0f) {
    ++frame;
    frameTimer += frameTime;
  }
  // Three frames at 0.1 s end after about 0.3 s.
  return frame < frameCount;
}

void Puff::draw() {
  g_engine->drawSprite(firstSprite + frame, static_cast<int>(x), static_cast<int>(y), 1.0f);
}
