/*
 * Runs the user's marine each frame. update lets Human move it first; then, inside a game, it
 * either freezes the marine into a sulk at game over or checks whether a cleared wave should start
 * a cheer. While the cheer holds, the marine stands still facing down; otherwise steer turns it to
 * the reticule, walks by mouse or keys and fires. cheerTime is the shared clock: update counts it
 * down, while draw and celebrationSprite read it to hop and pose. receive picks an emote for each
 * kind of kill.
 */
#include "entities/Player.h"

#include <cmath>

#include "behaviour/Message.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "scenes/Game.h"
#include "scenes/Ground.h"
#include "scenes/Scene.h"

Player::Player(int x, int y, bool startProtected) : Human(sprite::kPlayerFamily, x, y, startProtected) {
  // The blip needs a live game; with g_game null the marine appears silently.
  if (g_game != nullptr) g_engine->playSound(sound::kBlipUp, 0);
}

bool Player::update(float dt) {
  Human::update(dt);
  if (g_game != nullptr) {
    // Once the lost game's stateTimer falls below kSulkFrom (1.0 s), the marine freezes facing
    // down and skips both the cheer check and steering.
    if (g_game->state == Game::kGameOver && g_game->stateTimer < kSulkFrom) {
      // Once any icon showing has run out, the sad face comes and stays.
      if (emoteTime < 0.0f)
        showEmote(sprite::kIconSad);
      else if (emoteIcon == sprite::kIconSad)
        emoteTime = kSulkTime;
      moveTo(x, y);
      facing = kFacingDown;
      return true;
    }
    cheerIfWaveCleared();
  }
  // Both clocks start at kStartDelay (0.5 s), so a new marine holds still for half a second before
  // it steers.
  shootCooldown -= dt;
  cheerTime -= dt;
  // A cheer starts at 3.6, so for its first 0.4 s (3.6 down to 3.2) the marine still steers, then
  // it stands still until cheerTime reaches 0.
  if (0.0f < cheerTime && cheerTime < kHoldFrom) {
    moveTo(x, y);
    facing = kFacingDown;
    return true;
  }
  steer();
  return true;
}

void Player::cheerIfWaveCleared() {
  // A new cheer needs stateTimer already below 0 in kWaveComplete and cheerTime already below 0,
  // so a running cheer or the start delay blocks another.
  if (g_game->state != Game::kWaveComplete || g_game->stateTimer >= 0.0f || cheerTime >= 0.0f) return;
  // The second applause plays when wave equals level or is kLastWave.
  const bool lastWaveOfLevel = g_game->wave == g_game->level || g_game->wave == Game::kLastWave;
  g_engine->playSound(lastWaveOfLevel ? sound::kApplause2 : sound::kApplause, 0);
  cheerTime = kCheerTime;
  // A draw of 0..3 with 3 folded into 0 makes victory come up half the time and each other pose a
  // quarter.
  cheerPose = Random::draw() % 4;
  if (cheerPose == 3) cheerPose = 0;  // victory is the pose of every other cheer
}

void Player::steer() {
  const Entity& cursor = *g_scene->cursor;
  face(cursor.x, cursor.y);

  // The held left button takes over from the keys entirely.
  if (g_engine->buttonDown(button::kLeft)) {
    // Pointing off the field neither walks nor hands over to the keys.
    const Ground& ground = *g_scene->ground;
    if (ground.left() <= cursor.x && cursor.x <= ground.right() && ground.bottom() <= cursor.y &&
        cursor.y <= ground.top())
      moveTo(cursor.x, cursor.y);
  } else {
    // Later keys win: both arrows step right, the right arrow with A steps left.
    int h = 0;
    int v = 0;
    if (g_engine->keyDown(key::kLeft)) h = -1;
    if (g_engine->keyDown(key::kRight)) h = 1;
    if (g_engine->keyDown(key::kA)) h = -1;
    if (g_engine->keyDown(key::kD)) h = 1;
    if (g_engine->keyDown(key::kDown)) v = -1;
    if (g_engine->keyDown(key::kUp)) v = 1;
    if (g_engine->keyDown(key::kS)) v = -1;
    if (g_engine->keyDown(key::kW)) v = 1;
    // Each key puts the target 10 units off per axis; left with up gives (x - 10, y + 10).
    if (h != 0 || v != 0) moveTo(x + kKeyStep * h, y + kKeyStep * v);
  }

  // The cooldown must be below zero and is reset to 0.09 s, so at most one shot per frame and
  // roughly one per 0.09 s.
  if (g_engine->buttonDown(button::kRight) && shootCooldown < 0.0f) {
    shoot(cursor.x, cursor.y, 0);
    shootCooldown = kShotInterval;
  }
}

void Player::draw() {
  // Only while cheerTime is strictly between 0.75 and 2.7; the first 0.9 s and the last 0.75 s of
  // a 3.6 s cheer use Human's drawing.
  if (!(kCelebrateUntil < cheerTime && cheerTime < kCelebrateFrom)) {
    Human::draw();
    return;
  }
  // The celebration neither blinks nor shows an icon.
  float drawY = y + kBodyHeight;
  // The body is lifted 3 units for the first 0.15 s of each 0.3 s period; at cheerTime 2.0, fmod
  // gives 0.2, so it is on the ground.
  if (std::fmod(cheerTime, kHopPeriod) < kHopUp) drawY += kHopHeight;
  // Below kPoseEnd (1.5) the pose is set to victory for good, so draw writes cheerPose as well as
  // reading it.
  if (cheerPose != 0 && cheerTime < kPoseEnd) cheerPose = 0;
  g_engine->drawSprite(celebrationSprite(), static_cast<int>(x), static_cast<int>(drawY), 1.0f);
}

int Player::celebrationSprite() {
  const int base = lookBase();
  if (cheerPose == 1)
    return base + (std::fmod(cheerTime - kTurnOffset, kTurnPeriod) < kTurnRight ? kFacingRight : kFacingLeft);
  if (cheerPose == 2) {
    // Read backwards in time: left, up, right, then down, 0.3 s each.
    struct Step {
      float until;  // s of cheerTime above the pose's end
      int facing;
    };
    // With f = cheerTime - 1.5, a cheerTime of 2.0 gives f 0.5, so it faces right; from cheerTime
    // 2.4 on it faces left.
    constexpr Step kSpin[] = {{0.3f, kFacingDown}, {0.6f, kFacingRight}, {0.9f, kFacingUp}};
    const float f = cheerTime - kPoseEnd;
    for (const Step& step : kSpin)
      if (f < step.until) return base + step.facing;
    return base + kFacingLeft;
  }
  return base + kVictoryImage;
}

void Player::receive(std::string line, Human* /*sender*/) {
  if (line == message::kKillPlayer) {
    showEmote(sprite::kIconQuestion);
  } else if (line == message::kKillCivvie) {
    showEmote((Random::draw() & 1) != 0 ? sprite::kIconExclamation : sprite::kIconSad);
  } else if (line == message::kKillKrasnyk) {
    // Half the time a smiley; otherwise the flag in the Soviet campaign, else a further even split
    // between flag and money.
    if ((Random::draw() & 1) != 0)
      showEmote(sprite::kIconSmiley);
    else if (g_sovietCampaign || (Random::draw() & 1) != 0)
      showEmote(sprite::kIconFlag);
    else
      showEmote(sprite::kIconMoney);
  } else {
    // Every other line goes to Human, with the sender dropped.
    Human::receive(line, nullptr);
  }
}
