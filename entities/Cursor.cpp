#include "entities/Cursor.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "scenes/Game.h"

Cursor::Cursor() : Entity(kStartX, kStartY, kDepthBias) {}

bool Cursor::update(float /*dt*/) {
  x = static_cast<float>(g_engine->mouseX());
  y = static_cast<float>(g_engine->mouseY());
  // Inside a game the screen looks at the field through the camera.
  if (g_game != nullptr) {
    x += g_game->cameraX;
    y += g_game->cameraY;
  }
  return true;
}

void Cursor::draw() {
  g_engine->drawSprite(sprite::kReticule, static_cast<int>(x), static_cast<int>(y), 1.0f);
}
