#include "behaviour/Krasnyk.h"

#include <cmath>

#include "behaviour/Civvie.h"
#include "behaviour/Message.h"
#include "engine/DataFiles.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "entities/Player.h"
#include "scenes/Game.h"
#include "scenes/Scene.h"

namespace {
// How far into the game's skill curve the live Game's level has come: 1 at the
// first level, falling toward 0.
float skillDecay() {
  return std::exp(-static_cast<float>(g_game->level) / Krasnyk::kSkillLevels);
}
}  // namespace

Krasnyk::Krasnyk(int x, int y)
    : Talker(sprite::kKrasnykFamily, x, y, true, {kChatSpread, kChatMinimum, kRestScale}) {
  // The first shot's delay is drawn before the first chat's.
  shotTimer = drawFirstShotTimer();
  chatTimer = drawChatTimer();
}

float Krasnyk::drawFirstShotTimer() {
  return static_cast<float>(shotInterval() * ((Random::draw() % 1024) * kFirstShotStep + kFirstShotMinimum));
}

float Krasnyk::shotInterval() {
  if (g_game == nullptr) return kShotIntervalNoGame;
  return kShotIntervalFloor + kShotIntervalSpan * skillDecay();
}

float Krasnyk::aimError() {
  const int r = Random::draw() % 512;
  if (g_game == nullptr) return kAimErrorNoGame + static_cast<float>(r) * 0.0625f;
  return (kAimErrorFloor + kAimErrorSpan * skillDecay()) * (1.0f + static_cast<float>(r) / 256.0f);
}

bool Krasnyk::update(float dt) {
  notice();
  if (attackTarget.get() == nullptr) openConversation(dt);
  // A conversation already begun goes on while it shoots.
  talkStep(dt);
  if (!Human::update(dt)) return false;
  if (attackTarget.get() != nullptr) attack(dt);
  return true;
}

void Krasnyk::notice() {
  Human* marine = g_scene->player;
  const bool gameOver = g_game != nullptr && g_game->state == Game::kGameOver;
  // A fresh agitator is still finding its feet; a lost game leaves nobody to shoot.
  if (marine == nullptr || !(invulnerableTime < kNoticeAfterProtection) || gameOver) {
    attackTarget.reset();
    return;
  }
  const int dx = static_cast<int>(marine->x - x);
  const int dy = static_cast<int>(marine->y - y);
  const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
  // The running action timer gates the noticing, so a marine who walks into range is
  // seen a moment later, not at once.
  if (attackTarget.get() == nullptr && distance < kNoticeDistance &&
      std::fmod(actionTimer, kNoticePeriod) < kNoticeWindow) {
    const int r = Random::draw() % 64;
    if (r < 16)
      showEmote(sprite::kIconExclamation);
    else if (r < 24)
      showEmote(sprite::kIconQuestion);
    attackTarget = marine;
    shotTimer = drawFirstShotTimer();
    chatTimer = static_cast<float>(Random::draw() % kNoticedChatSpread) * 0.1f + kNoticedChatMinimum;
  }
  if (attackTarget.get() != nullptr && distance > kNoticeDistance) attackTarget.reset();
}

void Krasnyk::openConversation(float dt) {
  chatTimer -= dt;
  if (chatTimer >= 0.0f) return;
  Civvie* found = Civvie::findFreeCivvie(*this);
  partner = found;
  if (found != nullptr) say(sprite::kIconHammerAndSickle, message::kKrasnykHi);
}

void Krasnyk::attack(float dt) {
  const Human& target = *attackTarget.get();
  const float aimX = target.x;
  const float aimY = target.y + kAimHeight;
  shotTimer -= dt;
  if (shotTimer < 0.0f) {
    const float dx = aimX - x;
    const float dy = aimY - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The error points toward a random point of a square, not evenly over angles.
    const float ex = (static_cast<float>(Random::draw() % 512) / 256.0f - 1.0f) * distance;
    const float ey = (static_cast<float>(Random::draw() % 512) / 256.0f - 1.0f) * distance;
    const float errorLength = std::sqrt(ex * ex + ey * ey);
    // With no direction to err in, the shot waits for the next frame.
    if (errorLength != 0.0f) {
      float miss = aimError();
      // Close shots are nearly exact: the error never exceeds half the distance.
      if (miss > distance / 2.0f) miss = distance / 2.0f;
      const int rangeCut = static_cast<int>(aimError() * kRangeCutShare);
      shoot(aimX + ex / errorLength * miss, aimY + ey / errorLength * miss, rangeCut);
      shotTimer = shotInterval();
    }
  }
  // After the walk has turned it: an attacker is always seen facing the marine.
  face(aimX, aimY);
}

void Krasnyk::receive(std::string line, Human* sender) {
  // Its own bullets' reports: an icon, nothing else.
  if (line == message::kKillPlayer) {
    showEmote(coinOdd() ? sprite::kIconHammerAndSickle : sprite::kIconSmiley);
  } else if (line == message::kKillCivvie) {
    showEmote(coinOdd() ? sprite::kIconExclamation : sprite::kIconSad);
  } else if (line == message::kKillKrasnyk) {
    showEmote(coinOdd() ? sprite::kIconExclamation : sprite::kIconHammerAndSickle);
  } else if (line == message::kKrasnykUs1) {
    if (!acceptFrom(sender)) return;
    if (coinOdd())
      say(sprite::kIconSad, message::kKrasnykUs2);
    else
      say(sprite::kIconMoney, message::kKrasnykUs4);
  } else if (line == message::kKrasnykUs3) {
    if (acceptFrom(sender)) say(sprite::kIconMoney, message::kKrasnykUs4);
  } else if (line == message::kKrasnykUs5) {
    if (acceptFrom(sender)) say(sprite::kIconSad, message::kKrasnykUs6);
  } else if (line == message::kKrasnykNeedLove) {
    if (acceptFrom(sender)) say(sprite::kIconHeart, message::kKrasnykTransform);
  } else if (line == message::kKrasnykAccept) {
    if (acceptFrom(sender)) say(sprite::kIconHammerAndSickle, message::kKrasnykTransform);
  } else {
    Human::receive(line, nullptr);
  }
}
