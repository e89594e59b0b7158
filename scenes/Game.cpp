#include "scenes/Game.h"

#include "app/Globals.h"
#include "engine/Engine.h"
#include "entities/Cursor.h"
#include "entities/Player.h"
#include "scenes/Ground.h"
#include "scenes/ScoreTable.h"

// The field values start as declared; the Scene base has already made this the
// live scene, so everything built here sees its scene and its game.
Game::Game() {
  g_game = this;
  ground = new Ground(kFieldWidth, kFieldHeight);

  cursor = new Cursor();
  add(cursor);
  cursor->setOwnerRef(&cursor);

  player = new Player(kPlayerStartX, kPlayerStartY, false);
  add(player);
  player->setOwnerRef(&player);

  // The twelve civilians come here, between the player and the music, once the
  // Civvie exists: y = rand() % 400 + 40 drawn before x = rand() % 560 + 40.

  g_lastRank = -1;  // no table row to highlight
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
