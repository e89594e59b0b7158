// Feeds arbitrary bytes to the replay reader, whole and as a partial replay, and
// plays whatever it accepts through the whole game: every poll, clock reading and
// sound-layer answer the frame loop and the scenes ask for, however far back or
// forward the clock jumps.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay/Replay.h"
#include "FuzzArguments.h"
#include "replay/ScratchFolder.h"
#include "replay/Simulation.h"

namespace {

constexpr std::uint64_t kLongestPlayback = 2000;  // frames: keeps each input quick

// The game saves its table where it runs: a folder of its own, gone however the
// fuzzer ends.
void enterScratchFolder() {
  static ScratchFolder folder("dezudodi-fuzz-replay");
  static bool entered = false;
  if (entered) return;
  if (!folder.ok() || chdir(folder.path().c_str()) != 0) std::abort();
  entered = true;
}

// Keeps the first `limit` frames; what follows is never reached.
void keepFrames(Replay& replay, std::uint64_t limit) {
  if (replay.frameCount <= limit) return;
  std::uint64_t kept = 0;
  std::size_t line = 0;
  for (; line < replay.frames.size() && kept < limit; ++line) {
    Replay::Frame& frame = replay.frames[line];
    if (kept + frame.repeat > limit) frame.repeat = static_cast<std::uint32_t>(limit - kept);
    kept += frame.repeat;
  }
  replay.frames.resize(line);
  replay.frameCount = kept;
  replay.ended = false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzArguments::makePathsAbsolute(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enterScratchFolder();
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool partial : {false, true}) {
    Replay replay;
    std::string error;
    if (!Replay::parse(text, partial, replay, error)) {
      if (error.empty()) std::abort();  // a refusal always says why
      continue;
    }
    keepFrames(replay, kLongestPlayback);
    const Simulation::Result result = Simulation::play(replay);
    // Time only ever runs forward, at most a tenth of a second a frame.
    if (!(result.seconds >= 0.0) || result.seconds > 0.1001 * static_cast<double>(result.frames))
      std::abort();
  }
  return 0;
}
