/*
 * Runs whole sessions without a player. play feeds a replay through a PlaybackSession until its
 * frames run out, the game stops, or a frame limit is reached, then works out how the run departed
 * from the recording. autopilot drives a RecordedSession with scripted input until the game stops
 * running. Both use Tally, which adds up frames and simulated time after every frame and ends the
 * session through finish, so both kinds of result come out the same way.
 */
#include "replay/Simulation.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/Globals.h"
#include "engine/Random.h"
#include "engine/headless/ScriptedPlatform.h"
#include "engine/headless/SilentAudio.h"
#include "replay/Autopilot.h"
#include "replay/GameChecksum.h"
#include "replay/PlaybackSession.h"
#include "replay/RecordedSession.h"
#include "scenes/Game.h"
#include "scenes/Scene.h"
#include "scenes/SceneLoop.h"
#include "scenes/ScoreTable.h"

namespace {

// Follows a session frame by frame: time, the last game, the largest crowd.
class Tally {
 public:
  void afterFrame(const SceneLoop& loop) {
    ++result.frames;
    result.seconds += loop.lastFrameTime();
    if (g_game != nullptr) {
      result.score = g_game->score;
      // Level and wave are counted from 0 in the game and kept here as shown, from 1.
      result.level = g_game->level + 1;
      result.wave = g_game->wave + 1;
    }
    if (g_scene != nullptr && g_scene->entities.size() > result.peakEntities)
      result.peakEntities = g_scene->entities.size();
  }
  // Notes the live scene, then ends the session as shut-down does.
  template <typename Session>
  void finish(Session& session) {
    // The scene name is taken before session.finish, which tears the scene down.
    result.scene = GameChecksum::sceneName();
    const SessionEnd end = session.finish();
    result.checksum = end.checksum;
    result.draws = end.draws;
  }

  Simulation::Result result;
};

}  // namespace

std::string Simulation::Result::line() const {
  char text[256];
  std::snprintf(text, sizeof text,
                "frames %" PRIu64 " time %.3fs scene %s score %d level %d wave %d checksum %016" PRIx64
                " draws %016" PRIx64,
                frames, seconds, scene.c_str(), score, level, wave, checksum, draws);
  return text;
}

Simulation::Result Simulation::play(const Replay& replay, Graphics* window, Audio* audio,
                                    const std::function<void(std::uint32_t)>& paceFrame,
                                    std::uint64_t frameLimit) {
  SilentAudio silence;
  PlaybackSession session(replay, window, audio != nullptr ? *audio : silence);
  const ReplayPlatform& platform = session.player();
  Tally tally;
  session.start();
  // A frameLimit of 0 means no limit.
  const auto belowLimit = [&] { return frameLimit == 0 || tally.result.frames < frameLimit; };
  while (g_running && platform.framesLeft() && belowLimit()) {
    // paceFrame gets the clock as last read, before this frame reads it again.
    if (paceFrame) paceFrame(platform.now());
    session.runFrame();
    tally.afterFrame(session.loop());
  }
  // cut means the playback stopped only because of the frame limit, with the game still running
  // and recorded frames left; for example, frameLimit 100 on a 500-frame replay ends cut, with no
  // error.
  const bool cut = g_running && platform.framesLeft() && !belowLimit();
  // The game stopped while recorded frames were left.
  const bool endedEarly = platform.framesLeft() && !cut;
  // The recording finished but the game still runs; a partial replay has no end line, so this
  // never applies to it.
  const bool ranOn = g_running && replay.ended && !cut;
  // The mismatch counts are read after finish, so they cover the session through its end.
  tally.finish(session);
  tally.result.cut = cut;
  // Only the first problem found is reported, in this order.
  if (endedEarly)
    tally.result.error =
        "the game ended after " + std::to_string(tally.result.frames) + " frames, before the recording did";
  else if (ranOn)
    tally.result.error = "the recording ended but the game did not";
  else if (platform.readingMismatches() != 0)
    tally.result.error = "the game read the clock differently from the recording";
  else if (platform.answerMismatches() != 0)
    tally.result.error = "the game asked the sound layer differently from the recording";
  return tally.result;
}

Simulation::Result Simulation::autopilot(unsigned seed, double minutes, const std::string& recordPath,
                                         const Progress& progress) {
  ScriptedPlatform machine;
  SilentAudio silence;
  RecordedSession session(machine, nullptr, silence);
  // An empty previous path keeps no older file. A recording that cannot be opened stops the run
  // before any frame.
  if (!session.start(recordPath, "", seed)) {
    Result refused;
    refused.recordError = session.recorder().error();
    return refused;
  }
  Autopilot player(seed);
  Tally tally;
  // The limit is in simulated seconds, compared with the sum of frame times.
  const double limit = minutes * 60.0;
  int minute = 0;
  // elapsed is the previous frame's dt, and 0 before the first frame.
  float elapsed = 0.0f;
  while (g_running) {
    // The scripted clock advances before the autopilot acts, so each frame sees a new time.
    machine.advance(player.nextFrameMilliseconds());
    // Past the limit, the autopilot asks to quit on every frame until the game stops running.
    if (tally.result.seconds >= limit)
      player.quit(machine);
    else
      player.act(machine, elapsed);
    session.runFrame();
    elapsed = session.loop().lastFrameTime();
    tally.afterFrame(session.loop());
    // At most one minute is reported per frame, so a frame that crosses two minute marks leaves
    // the second one for the next frame.
    if (progress && tally.result.seconds >= 60.0 * (minute + 1)) {
      ++minute;
      tally.result.gamesStarted = player.gamesStarted();
      tally.result.scene = GameChecksum::sceneName();
      progress(minute, tally.result, g_scene != nullptr ? g_scene->entities.size() : 0);
    }
  }
  tally.finish(session);
  // recordError is read after finish, so a failure while writing the end line shows up too.
  tally.result.recordError = session.recorder().error();
  tally.result.gamesStarted = player.gamesStarted();
  tally.result.namesTyped = player.namesTyped();
  return tally.result;
}
