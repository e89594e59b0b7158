// Feeds arbitrary bytes to the replay reader, whole and as a partial replay, and
// plays whatever it accepts into an Engine's input: every poll and clock reading the
// frame loop would make.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Globals.h"
#include "engine/Engine.h"
#include "engine/RecordingGraphics.h"
#include "engine/SilentAudio.h"
#include "replay/Replay.h"
#include "replay/ReplayPlatform.h"

namespace {
constexpr std::uint64_t kLongestPlayback = 100000;  // frames: keeps each input quick
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool partial : {false, true}) {
    Replay replay;
    std::string error;
    if (!Replay::parse(text, partial, replay, error)) {
      if (error.empty()) std::abort();  // a refusal always says why
      continue;
    }
    ReplayPlatform platform(replay);
    RecordingGraphics graphics;
    SilentAudio audio;
    Engine engine(platform, graphics, audio);
    g_running = true;
    for (std::uint64_t frame = 0; frame < kLongestPlayback && platform.framesLeft(); ++frame) {
      platform.ticks();
      platform.ticks();
      engine.pollInput();
      // The pointer is always one a motion event can give.
      if (engine.mouseX() < 0 || engine.mouseX() > 32767 || engine.mouseY() > 240) std::abort();
    }
    platform.ticks();
    platform.readingMismatches();
  }
  return 0;
}
