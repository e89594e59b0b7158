/*
 * A corpse sprite and its shadow that blink out near the end. update drops it once its 2.6 s have
 * run out.
 */
#include "entities/Corpse.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "entities/Human.h"

Corpse::Corpse(int sprite, int x, int y) : Entity(x, y), sprite(sprite) {}

bool Corpse::update(float dt) {
  lifeTime -= dt;
  return lifeTime >= 0.0f;
}

bool Corpse::shown() const {
  // With 0.75 s left, fmod gives 0.15, so it is hidden; with 0.65 s left, it gives 0.05, so it is
  // shown.
  return lifeTime > kBlinkFrom || std::fmod(lifeTime, kBlinkPeriod) < kBlinkShown;
}

void Corpse::draw() {
  if (!shown()) return;
  g_engine->drawSprite(sprite, static_cast<int>(x), static_cast<int>(y + Human::kBodyHeight), 1.0f);
}

void Corpse::drawShadow() {
  if (!shown()) return;
  g_engine->drawSprite(sprite::kShadow, static_cast<int>(x), static_cast<int>(y + Human::kShadowHeight),
                       1.0f);
}
