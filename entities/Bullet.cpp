#include "entities/Bullet.h"

#include <cmath>

#include "behaviour/Civvie.h"
#include "behaviour/Krasnyk.h"
#include "behaviour/Message.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "entities/Corpse.h"
#include "entities/Human.h"
#include "entities/Player.h"
#include "entities/Puff.h"
#include "scenes/Game.h"
#include "scenes/Ground.h"
#include "scenes/Scene.h"

namespace {
// What the shooter is told for a hit on this victim, by its class; null for a kind
// of person that has no report.
const char* killReportFor(const Human* victim) {
  if (dynamic_cast<const Player*>(victim) != nullptr) return message::kKillPlayer;
  if (dynamic_cast<const Civvie*>(victim) != nullptr) return message::kKillCivvie;
  if (dynamic_cast<const Krasnyk*>(victim) != nullptr) return message::kKillKrasnyk;
  return nullptr;
}

// A civilian shot by the player costs points, even one already talked over;
// everybody else earns them.
bool isCivilian(const Human* victim) { return dynamic_cast<const Civvie*>(victim) != nullptr; }
}  // namespace

Bullet::Bullet(Human* shooter, int x, int y, int targetX, int targetY, int rangeCut)
    : Entity(x, y, kDepthBias),
      shooter(shooter),
      lifeTime(static_cast<float>(kRange - rangeCut) / kSpeed),
      firedByPlayer(dynamic_cast<Player*>(shooter) != nullptr) {
  const float dx = static_cast<float>(targetX - x);
  const float dy = static_cast<float>(targetY - y);
  const float len = std::sqrt(dx * dx + dy * dy);
  // Aimed at its own muzzle it stays put until its time runs out.
  if (len != 0.0f) {
    vx = dx * kSpeed / len;
    vy = dy * kSpeed / len;
  }
}

bool Bullet::update(float dt) {
  lifeTime -= dt;
  if (lifeTime < 0.0f) {
    leavePuff(sprite::kSmokePuff);
    return false;
  }
  const Ground& ground = *g_scene->ground;
  if (x < ground.left() || x > ground.right() || y < ground.bottom() || y > ground.top()) {
    leavePuff(sprite::kSmokePuff);
    return false;
  }
  Entity* target = firstHit();
  if (target == nullptr) {
    x += vx * dt;
    y += vy * dt;
    return true;
  }
  // A corpse only stops the bullet: it serves as a shield.
  if (auto* victim = dynamic_cast<Human*>(target)) hitPerson(victim);
  leavePuff(sprite::kBloodPuff);
  return false;
}

Entity* Bullet::firstHit() const {
  for (Entity* entity : g_scene->entities) {
    if (entity == nullptr) continue;
    const auto* person = dynamic_cast<const Human*>(entity);
    const bool target =
        person != nullptr ? !shooter.refersTo(person) : dynamic_cast<const Corpse*>(entity) != nullptr;
    if (!target) continue;
    if (entity->x - kHitHalfWidth <= x && x <= entity->x + kHitHalfWidth && entity->y <= y &&
        y <= entity->y + kHitHeight)
      return entity;
  }
  return nullptr;
}

void Bullet::hitPerson(Human* victim) {
  if (g_game != nullptr && firedByPlayer) g_game->score += isCivilian(victim) ? kCivvieScore : kPersonScore;
  // Only a shooter still in the scene hears of it; a protected victim is reported too.
  Human* liveShooter = shooter.get();
  if (liveShooter != nullptr) {
    if (const char* report = killReportFor(victim)) liveShooter->receive(report, nullptr);
  }
  victim->die(liveShooter);
}

void Bullet::leavePuff(int firstSprite) {
  g_scene->add(new Puff(firstSprite, kPuffFrames, kPuffFrameTime, static_cast<int>(x), static_cast<int>(y)));
}

void Bullet::draw() {
  g_engine->drawSprite(sprite::kBullet, static_cast<int>(x), static_cast<int>(y), 1.0f);
}
