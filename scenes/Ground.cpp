/*
 * Cross-fades the floor toward the tile the live Game asks for. update lowers fade while the shown
 * tile differs from the target, then swaps to the target once fade drops below zero. draw lays the
 * target underneath, with the old tile on top at fade opacity.
 */
#include "scenes/Ground.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "scenes/Game.h"

Ground::Ground(int width, int height)
    : width(width), height(height), visible(true), tile(sprite::kGrass), fade(1.0f) {}

Ground::Ground() : width(320), height(240), visible(false), tile(sprite::kGrass), fade(1.0f) {}

// The Game decides the floor; outside one it is always grass.
int Ground::targetTile() const {
  return g_game != nullptr ? g_game->groundTile() : sprite::kGrass;
}

void Ground::update(float dt) {
  const int target = targetTile();
  // At kFadeRate 0.5, fade starting from 1.0 falls below zero after just over 2 s.
  if (target != tile) fade -= kFadeRate * dt;
  if (fade < 0.0f) {
    fade = 1.0f;
    tile = target;
  }
}

void Ground::draw() const {
  if (!visible) return;
  const int target = targetTile();
  // Rounds up to whole tiles, so 640 x 480 gives 5 columns and 4 rows of 128.
  const int columns = (width + kTileSize - 1) / kTileSize;
  const int rows = (height + kTileSize - 1) / kTileSize;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      const int centreX = kTileSize / 2 + kTileSize * c;
      const int centreY = kTileSize / 2 + kTileSize * r;
      g_engine->drawSprite(target, centreX, centreY, 1.0f);
      if (target != tile) g_engine->drawSprite(tile, centreX, centreY, fade);
    }
  }
}
