/*
 * Lets the player type a name for g_pendingScore, editing its name field in place as keys are
 * pressed each frame. Return ends the scene and asks for the high-score screen. The destructor
 * then fills a blank name, ranks the entry and inserts it, which also saves the table.
 */
#include "scenes/NameEntry.h"

#include <cstdio>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "entities/Cursor.h"
#include "scenes/ScoreTable.h"

NameEntry::NameEntry() {
  auto* reticule = new Cursor();
  add(reticule);
  cursor = reticule;
  reticule->setOwnerRef(&cursor);
  g_engine->playMusic(kMenuMusic);
}

NameEntry::~NameEntry() {
  char* name = g_pendingScore.name;
  // A blank name becomes "---", the same text empty rows hold.
  if (name[0] == '\0') std::memcpy(name, "---", 4);
  // insertScore ignores a rank of -1, so an entry that all ten rows beat is dropped.
  insertScore(g_pendingScore, rankOf(g_pendingScore));
}

bool NameEntry::update(float dt) {
  Scene::update(dt);
  // Letters struck in the same frame as return are not kept.
  if (g_engine->keyPressed(key::kReturn)) {
    g_nextScene = scene_code::kHighScore;
    return false;
  }
  typeKeys();
  if (g_engine->keyPressed(key::kDelete) || g_engine->keyPressed(key::kBackspace)) eraseLast();
  return true;
}

// Keys struck together go in in the order of their codes. The key symbols are the
// characters themselves: unshifted, so no capitals.
void NameEntry::typeKeys() {
  char* name = g_pendingScore.name;
  for (int k = kFirstTypedKey; k <= kLastTypedKey; ++k) {
    if (!g_engine->keyPressed(k)) continue;
    const std::size_t length = strnlen(name, kScoreNameLength);
    // The length stops at 14: with 13 characters a key lands at index 13 and the terminator at 14,
    // and once there are 14 further keys are ignored.
    if (length < static_cast<std::size_t>(kScoreNameLength)) {
      name[length] = static_cast<char>(k);
      name[length + 1] = '\0';
    }
    name[kScoreNameLength] = '\0';
  }
}

void NameEntry::eraseLast() {
  char* name = g_pendingScore.name;
  const std::size_t length = strnlen(name, kScoreNameLength);
  if (length > 0) name[length - 1] = '\0';
}

void NameEntry::draw() {
  g_engine->drawSprite(sprite::kScoresBackground, 256, 128, 1.0f);
  Scene::draw();
  g_engine->drawText("You got a high score!", 160, 180, TextAlign::Centre, 1.0f);
  g_engine->drawText("Enter your name:", 160, 160, TextAlign::Centre, 1.0f);
  char line[32];
  std::snprintf(line, sizeof line, "* %s *", g_pendingScore.name);
  g_engine->drawText(line, 160, 140, TextAlign::Centre, 1.0f);
  g_engine->drawText("type name and press return", 160, 8, TextAlign::Centre, 1.0f);
  if (cursor != nullptr) cursor->draw();
}
