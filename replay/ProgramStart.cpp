/*
 * Resets the globals start-up sets and reseeds rand(), zeroing the draw count so the checksum
 * counts draws from here.
 */
#include "replay/ProgramStart.h"

#include "engine/Globals.h"
#include "engine/Random.h"
#include "scenes/ScoreTable.h"

void ProgramStart::restore(unsigned seed) {
  g_running = true;
  g_nextScene = scene_code::kMenu;
  g_sovietCampaign = false;
  g_pendingScore = ScoreEntry{};
  g_lastRank = -1;
  Random::seed(seed);
  Random::resetCount();
}
