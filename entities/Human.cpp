/*
 * Gives each person a walk target, a facing and a timed icon, and turns shots and deaths into
 * Bullet and Corpse entities added to the scene. update eases the velocity toward the target set
 * by moveTo, then lets PhysicsEntity move the body. draw picks the image from the campaign-dressed
 * base plus the facing. The Soviet campaign swaps the marine's and the enemy's looks only when
 * drawing, except in die, which writes the swap into spriteBase for the corpse.
 */
#include "entities/Human.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "behaviour/Message.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "entities/Bullet.h"
#include "entities/Corpse.h"
#include "scenes/Ground.h"
#include "scenes/Scene.h"

namespace {
// The campaign's swap of the marine's and the enemy's kinds.
int swappedFamily(int base) {
  if (base == sprite::kPlayerFamily) return sprite::kKrasnykFamily;
  if (base == sprite::kKrasnykFamily) return sprite::kPlayerFamily;
  return base;
}

int swappedIcon(int icon) {
  if (icon == sprite::kIconHammerAndSickle) return sprite::kIconFlag;
  if (icon == sprite::kIconFlag) return sprite::kIconHammerAndSickle;
  return icon;
}

struct Muzzle {
  float dx;
  float dy;
};
// Where the barrel ends for each facing (up, right, down, left), from the feet.
constexpr Muzzle kMuzzles[4] = {{3, 12}, {5, 6}, {-1, 3}, {-5, 6}};
}  // namespace

Human::Human(int spriteBase, int x, int y, bool startProtected)
    : PhysicsEntity(kRadius, x, y),
      targetX(this->x),
      targetY(this->y),
      spriteBase(spriteBase),
      invulnerableTime(startProtected ? kProtectionTime : 0.0f) {}

void Human::moveTo(float x, float y) {
  const Ground& ground = *g_scene->ground;
  // Clamps into the ground less the margins: with a left edge of 0, x = 3 becomes 8; y may reach
  // the bottom edge itself.
  if (ground.left() + kSideMargin > x) x = static_cast<float>(ground.left() + kSideMargin);
  if (ground.right() - kSideMargin < x) x = static_cast<float>(ground.right() - kSideMargin);
  if (ground.bottom() > y) y = static_cast<float>(ground.bottom());
  if (y > ground.top() - kTopMargin) y = static_cast<float>(ground.top() - kTopMargin);
  targetX = x;
  targetY = y;
}

void Human::face(float px, float py) {
  const float dx = px - x;
  const float dy = py - y;
  if (std::fabs(dy) < std::fabs(dx))
    facing = dx > 0.0f ? kFacingRight : kFacingLeft;
  else
    facing = dy > 0.0f ? kFacingUp : kFacingDown;
}

void Human::shoot(float targetX, float targetY, int rangeCut) {
  g_engine->playSound(sound::kGunshot2, kShotVariance);
  // facing indexes kMuzzles directly, so it must stay within 0 to 3.
  const Muzzle& muzzle = kMuzzles[facing];
  g_scene->add(new Bullet(this, static_cast<int>(x + muzzle.dx), static_cast<int>(y + muzzle.dy),
                          static_cast<int>(targetX), static_cast<int>(targetY), rangeCut));
}

void Human::showEmote(int icon) {
  emoteIcon = g_sovietCampaign ? swappedIcon(icon) : icon;
  emoteTime = kEmoteTime;
  emoteDelay = kEmoteDelay;
}

bool Human::update(float dt) {
  invulnerableTime -= dt;
  emoteTime -= dt;
  emoteDelay -= dt;

  const float dx = targetX - x;
  const float dy = targetY - y;
  const float dist = std::sqrt(dx * dx + dy * dy);
  // Full speed beyond speed × kBrakingTime (10 units at 50), then 5 per unit of distance: 40 at 8
  // units, and both branches give 50 at exactly 10. At a distance of 0 this test fails for a
  // positive speed, so there is no division by zero.
  if (speed * kBrakingTime < dist) {
    vx = dx * speed / dist;
    vy = dy * speed / dist;
  } else {
    vx = kBrakingRate * dx;
    vy = kBrakingRate * dy;
  }
  if (dist < kArrivedDistance) vx = vy = 0.0f;
  // A standing person keeps the facing it had.
  if (vx != 0.0f || vy != 0.0f) face(x + vx, y + vy);

  PhysicsEntity::update(dt);
  return true;
}

void Human::receive(std::string line, Human* /*sender*/) {
  if (line == message::kHappy) {
    showEmote(sprite::kIconSmiley);
  } else if (line == message::kSad) {
    showEmote(sprite::kIconSad);
  } else if (line == message::kSurprise) {
    showEmote(sprite::kIconExclamation);
  } else {
    // Any other line shows a question mark and is printed to standard output.
    showEmote(sprite::kIconQuestion);
    std::printf("unknown message: \"%s\"?\n", line.c_str());
  }
}

void Human::die(Human* /*killer*/) {
  if (invulnerableTime > 0.0f) return;
  // The corpse must wear the same look as the living body did.
  if (g_sovietCampaign) spriteBase = swappedFamily(spriteBase);
  g_engine->playSound(sound::kDeath, kDeathVariance);
  // The low bit of the random draw picks one of the two corpse images, at kCorpseImage or
  // kCorpseImage + 1 from the base.
  const int image = (Random::draw() & 1) != 0 ? spriteBase + kCorpseImage : spriteBase + kCorpseImage + 1;
  g_scene->add(new Corpse(image, static_cast<int>(x), static_cast<int>(y)));
  // Must stay last: the person leaves the scene here, and nothing of this object may be used after
  // it.
  g_scene->remove(this);
}

bool Human::shown() const {
  // Always shown once the protection has run out. While protected, it is shown only in the later
  // part of each 0.2 s: 0.95 s left gives 0.15, shown; 0.85 gives 0.05, hidden.
  return invulnerableTime < 0.0f || std::fmod(invulnerableTime, kBlinkPeriod) > kBlinkShown;
}

int Human::lookBase() const {
  return g_sovietCampaign ? swappedFamily(spriteBase) : spriteBase;
}

void Human::draw() {
  if (!shown()) return;
  g_engine->drawSprite(lookBase() + facing, static_cast<int>(x), static_cast<int>(y + kBodyHeight), 1.0f);
  // The icon shows only after its delay ends and before its time runs out. Alpha is 8 times the
  // nearer edge, so 0.05 s after showing it is 0.4.
  if (emoteTime > 0.0f && emoteDelay < 0.0f) {
    // Above 1 the icon is simply opaque.
    const float alpha = kEmoteFadeRate * std::min(emoteTime, -emoteDelay);
    g_engine->drawSprite(emoteIcon, static_cast<int>(x), static_cast<int>(y + kEmoteHeight), alpha);
  }
}

void Human::drawShadow() {
  if (!shown()) return;
  g_engine->drawSprite(sprite::kShadow, static_cast<int>(x), static_cast<int>(y + kShadowHeight), 1.0f);
}
