#include "scenes/Game.h"

#include <cstdio>

#include "behaviour/Civvie.h"
#include "behaviour/Krasnyk.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "entities/Cursor.h"
#include "entities/Player.h"
#include "scenes/Ground.h"
#include "scenes/ScoreTable.h"

bool g_spawnSoundPlayed = false;

const char* const g_banners[kBannerCount] = {
    "Left Click Move, Right Click Shoot",
    "",
    "",
    "Extra Life Awarded Every Level",
    "Arrow Keys / WASD Also Move",
    "",
    "Look out for Enemy Reinforcements",
    "Enemy Skill Improves Every Level",
    "Keep Civilians Alive",
    "Use Civilians and Corpses as Shields",
    "Civilians Breed over Time",
    "* In Soviet Russia, Game Plays You *",
    "Large Populations = Exponential Outbreaks",
    "[ Suitably Pithy Banner Humour ]",
    "* End of the Banners - Have Fun Playing! *",
};

namespace {
// A level and wave past the table (a level set by hand, a later rule) show no banner
// rather than read beyond it.
const char* bannerFor(int level, int wave) {
  const int index = 3 * level + wave;
  return index >= 0 && index < kBannerCount ? g_banners[index] : "";
}

// How long each timed state lasts, and when its message appears.
constexpr float kIntroTime = 3.5f;        // s: banner, wave complete, bonus
constexpr float kGetReadyTime = 2.5f;     // s
constexpr float kMessageDelay = 0.5f;     // s: a state's message shows once stateTimer drops below 0
constexpr float kDefeatDelay = 3.0f;      // s before "game over" shows after a defeat
constexpr float kQuitDelay = 1.0f;        // s before "game over" shows after Escape
constexpr float kAcknowledgeAfter = 0.5f;  // "game over" takes input once stateTimer is below this

constexpr float kRespawnTime = 3.0f;          // s from a death to the next marine
constexpr float kReinforcementGap = 0.935f;   // s between reinforcements
constexpr float kEmptyFieldGap = 1.0f;        // s at most before a reinforcement reaches an empty field
constexpr int kCivvieBonus = 20;              // points per surviving civilian

// Where agitators come in, just inside the field's edges.
constexpr int kEdgeInset = 10;     // units
constexpr int kEdgeSpanX = 620;    // x from 10 to 629 on the top and bottom edges
constexpr int kEdgeSpanY = 450;    // y from 10 to 459 on the left and right edges
constexpr int kTopEdgeY = 460;
constexpr int kRightEdgeX = 630;

// The civilians' starting area.
constexpr int kCivvieSpanX = 560;
constexpr int kCivvieSpanY = 400;
constexpr int kCivvieInset = 40;

// The camera keeps the marine between these distances from the view's left and
// bottom edges.
constexpr float kFollowLeft = 120.0f;
constexpr float kFollowRight = 200.0f;
constexpr float kFollowBottom = 110.0f;
constexpr float kFollowTop = 130.0f;
constexpr int kViewWidth = 320;   // units
constexpr int kViewHeight = 240;

// The radar: the whole field maps onto a 64 x 24 box between its two frame halves.
constexpr float kRadarWidth = 64.0f;
constexpr float kRadarHeight = 24.0f;
constexpr float kRadarLeft = 128.0f;  // screen units
constexpr float kRadarBottom = 8.0f;

// Enemies in a wave: 3 per level and one more per wave, less a head start for the
// first levels.
int waveSize(int level, int wave) {
  const int headStart = level == 0 ? 0 : level == 1 ? 2 : 3;
  return 3 * level + 3 - headStart + wave;
}
}  // namespace

Game::Game() {
  g_game = this;
  ground = new Ground(kFieldWidth, kFieldHeight);

  cursor = new Cursor();
  add(cursor);
  cursor->setOwnerRef(&cursor);

  player = new Player(kPlayerStartX, kPlayerStartY, false);
  add(player);
  player->setOwnerRef(&player);

  for (int i = 0; i < kStartingCivvies; ++i) {
    const int y = Random::draw() % kCivvieSpanY + kCivvieInset;
    const int x = Random::draw() % kCivvieSpanX + kCivvieInset;
    add(new Civvie(x, y, false));
  }

  g_lastRank = -1;  // no table row to highlight while a game is on
  g_engine->playMusic("");
}

Game::~Game() {
  delete ground;
  ground = nullptr;
  g_game = nullptr;
}

int Game::groundTile() const {
  const bool firstIntroOfSandLevel = level == kSandLevel && wave == 0 && state == kLevelIntro;
  return level < kSandLevel || firstIntroOfSandLevel ? sprite::kGrass : sprite::kSand;
}

bool Game::update(float dt) {
  g_spawnSoundPlayed = false;
  if (g_engine->keyPressed(key::kPause) || g_engine->keyPressed(key::kP)) paused = !paused;
  // A paused game only moves its reticule: no timers, no people, no Escape.
  if (paused) {
    if (cursor != nullptr) cursor->update(dt);
    return true;
  }

  updateMusic();
  replaceMissingPlayer(dt);
  sendReinforcements(dt);
  ground->update(dt);
  Scene::update(dt);
  countPeople();

  // A cleared field completes the wave before an empty one ends the game.
  if (enemyCount == 0) {
    if (reinforcementsLeft == 0 && state == kPlaying) {
      state = kWaveComplete;
      stateTimer = kMessageDelay;
      stateTimeLeft = kIntroTime;
    }
    if (reinforcementsLeft > 0 && reinforcementTimer > kEmptyFieldGap) reinforcementTimer = kEmptyFieldGap;
  }
  if (civvieCount == 0 && state == kPlaying) {
    state = kGameOver;
    stateTimer = kDefeatDelay;
  }

  stateTimer -= dt;
  stateTimeLeft -= dt;
  advanceTimedStates();

  if (g_engine->keyDown(key::kEscape) && state != kGameOver) {
    state = kGameOver;
    stateTimer = kQuitDelay;
  }
  if (state != kGameOver) return true;
  return !acknowledgeGameOver();
}

void Game::updateMusic() {
  if (stateTimer < 0.0f && state != kGameOver && !g_engine->musicPlaying()) g_engine->playMusic(kGameMusic);
  // The music stops with the sting, so the sting sounds once at most.
  if (state == kGameOver && g_engine->musicPlaying()) {
    g_engine->playSound(sound::kGameOver, 0);
    g_engine->playMusic("");
  }
}

void Game::replaceMissingPlayer(float dt) {
  if (player != nullptr) return;
  if (lives > 0) {
    respawnTimer -= dt;
    if (respawnTimer >= 0.0f) return;
    // In the middle of the view, where the camera last rested.
    auto* marine = new Player(static_cast<int>(cameraX + kViewWidth / 2), static_cast<int>(cameraY + kViewHeight / 2),
                              true);
    add(marine);
    player = marine;
    marine->setOwnerRef(&player);
    respawnTimer = kRespawnTime;
    lives -= 1;
  } else if (state == kPlaying) {
    // Outside play the defeat waits until the next wave is on.
    state = kGameOver;
    stateTimer = kDefeatDelay;
  }
}

void Game::sendReinforcements(float dt) {
  if (reinforcementsLeft <= 0) return;
  reinforcementTimer -= dt;
  if (reinforcementTimer >= 0.0f) return;
  reinforcementsLeft -= 1;
  spawnEnemy();
  reinforcementTimer = kReinforcementGap;
}

void Game::countPeople() {
  enemyCount = 0;
  civvieCount = 0;
  for (Entity* entity : entities) {
    if (dynamic_cast<Krasnyk*>(entity) != nullptr) {
      ++enemyCount;
    } else if (auto* civvie = dynamic_cast<Civvie*>(entity)) {
      // Talked over already: as good as an enemy.
      ++(civvie->converting ? enemyCount : civvieCount);
    }
  }
}

// Each branch leaves stateTimeLeft well above 0, so at most one takes effect.
void Game::advanceTimedStates() {
  if (state == kWaveComplete && stateTimeLeft < 0.0f) {
    bonusCivvies = civvieCount;
    score += kCivvieBonus * civvieCount;
    state = kBonus;
    stateTimer = kMessageDelay;
    stateTimeLeft = kIntroTime;
  }
  if (state == kBonus && stateTimeLeft < 0.0f) {
    wave += 1;
    if (wave > level || wave > kLastWave) {
      level += 1;
      wave = 0;
      lives += 1;  // an extra life for every level completed
    }
    stateTimer = kMessageDelay;
    if (level < kFirstLevelWithoutBanner) {
      state = kLevelIntro;
      stateTimeLeft = kIntroTime;
    } else {
      state = kGetReady;
      stateTimeLeft = kGetReadyTime;
    }
  }
  if (state == kLevelIntro && stateTimeLeft < 0.0f) {
    state = kGetReady;
    stateTimer = kMessageDelay;
    stateTimeLeft = kGetReadyTime;
  }
  if (state == kGetReady && stateTimeLeft < 0.0f) startWave();
}

void Game::startWave() {
  state = kPlaying;
  const int enemies = waveSize(level, wave);
  for (int i = 0; i < enemies; ++i) spawnEnemy();
  if (level >= 2) {
    reinforcementsLeft = 3 * level + wave - 3;
    reinforcementTimer = static_cast<float>(9 * level + 3 * wave + 21);
  }
}

// A click or an Escape press ends the game once "game over" has been up long
// enough; the result goes to name entry when it makes the table.
bool Game::acknowledgeGameOver() {
  if (stateTimer >= kAcknowledgeAfter) return false;
  if (!g_engine->keyPressed(key::kEscape) && !g_engine->buttonPressed(button::kLeft)) return false;
  g_pendingScore.name[0] = '\0';
  g_pendingScore.level = static_cast<std::uint8_t>(level + 1);
  g_pendingScore.wave = static_cast<std::uint8_t>(wave + 1);
  g_pendingScore.score = score;
  g_pendingScore.side = static_cast<std::uint8_t>(g_sovietCampaign ? side_code::kSoviet : side_code::kUs);
  g_lastRank = rankOf(g_pendingScore);
  g_nextScene = g_lastRank != -1 ? scene_code::kNameEntry : scene_code::kHighScore;
  return true;
}

void Game::spawnEnemy() {
  const int side = Random::draw() % 4;
  if (!g_spawnSoundPlayed) g_engine->playSound(sound::kBlip, 0);
  g_spawnSoundPlayed = true;
  int x = 0;
  int y = 0;
  switch (side) {
    case 0:  // top
      x = Random::draw() % kEdgeSpanX + kEdgeInset;
      y = kTopEdgeY;
      break;
    case 1:  // right
      x = kRightEdgeX;
      y = Random::draw() % kEdgeSpanY + kEdgeInset;
      break;
    case 2:  // bottom
      x = Random::draw() % kEdgeSpanX + kEdgeInset;
      y = kEdgeInset;
      break;
    default:  // left
      x = kEdgeInset;
      y = Random::draw() % kEdgeSpanY + kEdgeInset;
      break;
  }
  add(new Krasnyk(x, y));
}

// --- display ---------------------------------------------------------------

void Game::draw() {
  followPlayer();
  g_engine->translateView(-static_cast<int>(cameraX), -static_cast<int>(cameraY));
  ground->draw();
  Scene::draw();
  drawCounters();
  drawStateMessage();
  if (paused) {
    g_engine->drawText("paused", static_cast<int>(cameraX + 160), static_cast<int>(cameraY + 60), TextAlign::Centre,
                       0.7f);
  }
  g_engine->drawSprite(sprite::kMiniHeart, static_cast<int>(cameraX + 312), static_cast<int>(cameraY + 16), 1.0f);
  drawRadar();
}

// The camera moves only to keep the marine inside a box in the middle of the view,
// and never past the field's edges. A dead marine leaves it where it was.
void Game::followPlayer() {
  if (player != nullptr) {
    if (player->x - kFollowRight > cameraX) cameraX = player->x - kFollowRight;
    if (player->x - kFollowLeft < cameraX) cameraX = player->x - kFollowLeft;
    if (player->y - kFollowTop > cameraY) cameraY = player->y - kFollowTop;
    if (player->y - kFollowBottom < cameraY) cameraY = player->y - kFollowBottom;
  }
  if (cameraX < 0.0f) cameraX = 0.0f;
  if (cameraX > ground->right() - kViewWidth) cameraX = static_cast<float>(ground->right() - kViewWidth);
  if (cameraY < 0.0f) cameraY = 0.0f;
  if (cameraY > ground->top() - kViewHeight) cameraY = static_cast<float>(ground->top() - kViewHeight);
}

void Game::drawCounters() const {
  const int left = static_cast<int>(cameraX + 4);
  const int right = static_cast<int>(cameraX + 316);
  char text[64];
  std::snprintf(text, sizeof text, "civvies: %d", civvieCount);
  g_engine->drawText(text, left, static_cast<int>(cameraY + 22), TextAlign::Left, 1.0f);
  // The enemy is whoever the player is not.
  std::snprintf(text, sizeof text, g_sovietCampaign ? "marines: %d (%d)" : "krasnyks: %d (%d)", enemyCount,
                reinforcementsLeft);
  g_engine->drawText(text, left, static_cast<int>(cameraY + 12), TextAlign::Left, 1.0f);
  std::snprintf(text, sizeof text, "level %d - %d", level + 1, wave + 1);
  g_engine->drawText(text, left, static_cast<int>(cameraY + 2), TextAlign::Left, 1.0f);
  std::snprintf(text, sizeof text, "%d pts", score);
  g_engine->drawText(text, right, static_cast<int>(cameraY + 2), TextAlign::Right, 1.0f);
  // Two spaces leave room for the heart.
  std::snprintf(text, sizeof text, "%d  ", lives);
  g_engine->drawText(text, right, static_cast<int>(cameraY + 12), TextAlign::Right, 1.0f);
}

void Game::drawStateMessage() const {
  if (stateTimer >= 0.0f) return;
  char text[64] = "";
  switch (state) {
    case kLevelIntro:
      std::snprintf(text, sizeof text, "%s", bannerFor(level, wave));
      break;
    case kGetReady:
      std::snprintf(text, sizeof text, "get ready");
      break;
    case kWaveComplete:
      std::snprintf(text, sizeof text, "%s", wave == level || wave == kLastWave ? "level complete!" : "wave complete");
      break;
    case kBonus:
      std::snprintf(text, sizeof text, "civvie bonus: %d * 20 = %d", bonusCivvies, kCivvieBonus * bonusCivvies);
      break;
    case kGameOver:
      std::snprintf(text, sizeof text, "game over");
      break;
    default:
      return;
  }
  g_engine->drawText(text, static_cast<int>(cameraX + 160), static_cast<int>(cameraY + 160), TextAlign::Centre, 1.0f);
}

void Game::drawRadar() const {
  g_engine->drawSprite(sprite::kRadarLeft, static_cast<int>(cameraX + 128), static_cast<int>(cameraY + 20), 1.0f);
  g_engine->drawSprite(sprite::kRadarRight, static_cast<int>(cameraX + 192), static_cast<int>(cameraY + 20), 1.0f);
  const float width = static_cast<float>(ground->right());
  const float height = static_cast<float>(ground->top());
  for (const Entity* entity : entities) {
    int blip;
    if (dynamic_cast<const Player*>(entity) != nullptr) {
      blip = g_sovietCampaign ? sprite::kBlipRed : sprite::kBlipGreen;
    } else if (dynamic_cast<const Krasnyk*>(entity) != nullptr) {
      blip = g_sovietCampaign ? sprite::kBlipGreen : sprite::kBlipRed;
    } else if (dynamic_cast<const Civvie*>(entity) != nullptr) {
      blip = sprite::kBlipGrey;
    } else {
      continue;
    }
    const int rx = static_cast<int>(entity->x / width * kRadarWidth);
    const int ry = static_cast<int>(entity->y / height * kRadarHeight);
    g_engine->drawSprite(blip, static_cast<int>(rx + cameraX + kRadarLeft), static_cast<int>(ry + cameraY + kRadarBottom),
                         1.0f);
  }
}
