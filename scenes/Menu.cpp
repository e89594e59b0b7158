#include "scenes/Menu.h"

#include "behaviour/Civvie.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "entities/Cursor.h"
#include "entities/Player.h"
#include "scenes/Ground.h"

namespace {
constexpr float kDimmed = 0.7f;  // opacity of the items not chosen or not under the mouse

// Newcomers appear on the strip where the figures walk.
constexpr int kSpawnSpanY = 50;
constexpr int kSpawnBottom = 120;
constexpr int kSpawnSpanX = 300;
constexpr int kSpawnLeft = 10;

constexpr const char* kSovietCredit = "- by comrades, for comrades -";
constexpr const char* kUsCredit = "- by volunteers, for the free world -";
}  // namespace

Menu::Menu() {
  ground = new Ground();

  cursor = new Cursor();
  add(cursor);
  cursor->setOwnerRef(&cursor);

  player = new Player(160, 150, false);
  add(player);
  player->setOwnerRef(&player);

  add(new Civvie(60, 150, false));
  add(new Civvie(220, 130, false));

  g_engine->playMusic(kMenuMusic);
}

Menu::~Menu() {
  delete ground;
  ground = nullptr;
}

bool Menu::update(float dt) {
  Scene::update(dt);
  countCivvies();
  keepCivviesAbout(dt);
  if (!g_engine->buttonPressed(button::kLeft)) return true;
  return handleClick();
}

void Menu::countCivvies() {
  civvieCount = 0;
  for (Entity* entity : entities) {
    const auto* civvie = dynamic_cast<Civvie*>(entity);
    if (civvie != nullptr && !civvie->converting) ++civvieCount;
  }
}

// While the strip is short of civilians a new one arrives every few seconds,
// protected for its first moment.
void Menu::keepCivviesAbout(float dt) {
  if (civvieCount >= kFewestCivvies) return;
  spawnTimer -= dt;
  if (spawnTimer >= 0.0f) return;
  spawnTimer = kSpawnInterval;
  const int y = Random::draw() % kSpawnSpanY + kSpawnBottom;
  const int x = Random::draw() % kSpawnSpanX + kSpawnLeft;
  add(new Civvie(x, y, true));
}

// The areas are tested in this order; "quit" lets the frame finish.
bool Menu::handleClick() {
  if (cursor == nullptr) return true;
  const float x = cursor->x;
  const float y = cursor->y;
  if (kUsCampaign.contains(x, y)) g_sovietCampaign = false;
  if (kSovietCampaign.contains(x, y)) g_sovietCampaign = true;
  if (kPlayGame.contains(x, y)) {
    g_nextScene = scene_code::kGame;
    return false;
  }
  if (kHighScores.contains(x, y)) {
    g_nextScene = scene_code::kHighScore;
    return false;
  }
  if (kQuit.contains(x, y)) g_running = false;
  return true;
}

void Menu::draw() {
  g_engine->drawSprite(sprite::kMenuBackground, 256, 128, 1.0f);
  Scene::draw();
  g_engine->drawText(g_sovietCampaign ? kSovietCredit : kUsCredit, 160, 8, TextAlign::Centre, 1.0f);
  g_engine->drawText("US campaign", 80, 95, TextAlign::Centre, g_sovietCampaign ? kDimmed : 1.0f);
  g_engine->drawText("Soviet campaign", 240, 95, TextAlign::Centre, g_sovietCampaign ? 1.0f : kDimmed);
  if (g_sovietCampaign)
    g_engine->drawText("*                    *", 240, 95, TextAlign::Centre, 1.0f);
  else
    g_engine->drawText("*                *", 80, 95, TextAlign::Centre, 1.0f);
  drawItem("play game", 60, kPlayGame);
  drawItem("high scores", 50, kHighScores);
  drawItem("quit", 40, kQuit);
  // Once more, over the texts.
  if (cursor != nullptr) cursor->draw();
}

// An item lights up while the mouse is over it.
void Menu::drawItem(const char* text, int y, const Area& area) const {
  const bool hovered = cursor != nullptr && area.contains(cursor->x, cursor->y);
  g_engine->drawText(text, 160, y, TextAlign::Centre, hovered ? 1.0f : kDimmed);
}
