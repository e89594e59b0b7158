/*
 * Fingerprints the game's state with 64-bit FNV-1a. ofLiveState folds in the scene name, then each
 * entity's type name and position (and, for people, walk target, facing, invulnerability and
 * emote), the game's counters and timers, the menu's spawn timer, the global flags, the pending
 * score, the music path and finally the count of random draws. withTable folds a live-state hash
 * together with the score table.
 */
#include "replay/GameChecksum.h"

#include <cstring>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "entities/Human.h"
#include "scenes/Entity.h"
#include "scenes/Game.h"
#include "scenes/Ground.h"
#include "scenes/Menu.h"
#include "scenes/Scene.h"
#include "scenes/ScoreTable.h"

// Each byte is XORed in and then multiplied by the 64-bit FNV prime; a size of 0 returns the hash
// unchanged.
std::uint64_t GameChecksum::mix(std::uint64_t hash, const void* bytes, std::size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 1099511628211ULL;
  }
  return hash;
}

namespace {

std::uint64_t mixEntity(std::uint64_t h, const Entity& entity) {
  // typeid names are implementation-defined, so hashes only match between builds from the same
  // compiler.
  h = GameChecksum::mixText(h, typeid(entity).name());
  h = GameChecksum::mixFloat(h, entity.x);
  h = GameChecksum::mixFloat(h, entity.y);
  h = GameChecksum::mixFloat(h, entity.depthBias);
  // Only entities that report a person add the Human fields.
  if (const Human* human = entity.person()) {
    h = GameChecksum::mixFloat(h, human->targetX);
    h = GameChecksum::mixFloat(h, human->targetY);
    h = GameChecksum::mixInt(h, human->facing);
    h = GameChecksum::mixFloat(h, human->invulnerableTime);
    h = GameChecksum::mixInt(h, human->emoteIcon);
    h = GameChecksum::mixFloat(h, human->emoteTime);
  }
  return h;
}

std::uint64_t mixGame(std::uint64_t h, const Game& game) {
  const float floats[] = {game.cameraX,       game.cameraY,    game.respawnTimer,
                          game.stateTimeLeft, game.stateTimer, game.reinforcementTimer};
  const int ints[] = {
      game.level, game.wave,  game.reinforcementsLeft, game.enemyCount,    game.civvieCount, game.score,
      game.lives, game.state, game.bonusCivvies,       game.paused ? 1 : 0};
  for (float f : floats) h = GameChecksum::mixFloat(h, f);
  for (int i : ints) h = GameChecksum::mixInt(h, i);
  return h;
}

std::uint64_t mixScore(std::uint64_t h, const ScoreEntry& row) {
  // The zero-filled buffer is one char longer, so a name that fills all kScoreNameLength chars
  // still ends for mixText.
  char name[kScoreNameLength + 1] = {};
  std::memcpy(name, row.name, kScoreNameLength);
  h = GameChecksum::mixText(h, name);
  h = GameChecksum::mixInt(h, row.level);
  h = GameChecksum::mixInt(h, row.wave);
  h = GameChecksum::mixInt(h, row.score);
  return GameChecksum::mixInt(h, row.side);
}

}  // namespace

std::uint64_t GameChecksum::ofLiveState() {
  std::uint64_t h = kStart;
  h = mixText(h, sceneName());
  if (g_scene != nullptr) {
    // The count goes in first, so it includes any null entries the loop below skips.
    h = mixInt(h, static_cast<std::int64_t>(g_scene->entities.size()));
    for (const Entity* entity : g_scene->entities)
      if (entity != nullptr) h = mixEntity(h, *entity);
    if (g_scene->ground != nullptr) h = mixFloat(h, g_scene->ground->fade);
  }
  if (g_game != nullptr) h = mixGame(h, *g_game);
  // The cast relies on the kMenu code belonging only to a Menu.
  if (g_scene != nullptr && g_scene->code() == scene_code::kMenu)
    h = mixFloat(h, static_cast<const Menu*>(g_scene)->spawnTimer);
  h = mixInt(h, g_running ? 1 : 0);
  h = mixInt(h, g_nextScene);
  h = mixInt(h, g_sovietCampaign ? 1 : 0);
  h = mixInt(h, g_lastRank);
  h = mixScore(h, g_pendingScore);
  if (g_engine != nullptr) h = mixText(h, g_engine->musicPath);
  // Mixed last, so extra random draws change the checksum even when nothing visible differs.
  return mixInt(h, static_cast<std::int64_t>(Random::count()));
}

std::uint64_t GameChecksum::withTable(std::uint64_t liveState) {
  std::uint64_t h = mixInt(kStart, static_cast<std::int64_t>(liveState));
  for (const ScoreEntry& row : g_scores) h = mixScore(h, row);
  return mixInt(h, static_cast<std::int64_t>(Random::count()));
}

// Fixed labels rather than typeid names, so any unlisted scene code maps to "other".
const char* GameChecksum::sceneName() {
  if (g_scene == nullptr) return "none";
  switch (g_scene->code()) {
    case scene_code::kGame:
      return "Game";
    case scene_code::kMenu:
      return "Menu";
    case scene_code::kNameEntry:
      return "NameEntry";
    case scene_code::kHighScore:
      return "HighScore";
    default:
      return "other";
  }
}
