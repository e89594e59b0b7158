#pragma once

#include <cstdint>

class DrawHashGraphics;
class SceneLoop;

// What a session ended with: the fingerprints of the game state (the table saved at
// the end included) and of everything drawn.
struct SessionEnd {
  std::uint64_t checksum = 0;
  std::uint64_t draws = 0;

  // The one order every session ends in, recorded or played back: the live state is
  // fingerprinted while the last scene still exists, then the loop stops, the table
  // is saved and the scene destroyed, and the table joins the fingerprint.
  static SessionEnd take(SceneLoop& loop, const DrawHashGraphics& drawing);
};
