/*
 * Takes the state fingerprint before the loop saves and tears down, so the last scene is in it,
 * and then folds the saved table in.
 */
#include "replay/SessionEnd.h"

#include "engine/Globals.h"
#include "replay/DrawHashGraphics.h"
#include "replay/GameChecksum.h"
#include "scenes/SceneLoop.h"

SessionEnd SessionEnd::take(SceneLoop& loop, const DrawHashGraphics& drawing) {
  const std::uint64_t liveState = GameChecksum::ofLiveState();
  g_running = false;
  loop.saveAndTearDown();
  return SessionEnd{GameChecksum::withTable(liveState), drawing.hash()};
}
