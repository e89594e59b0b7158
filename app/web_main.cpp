// dezudodi! in the browser -- the entry function of the WebAssembly build. It
// starts the game like the desktop entry does, then hands the frame loop to the
// browser, which runs one frame before each repaint; the entry returns at once.
//
//   (no argument)                 the game, recorded to "last.replay" like on the desktop
//   --replay FILE [--from FRAME]  plays a replay on the page at one frame a repaint,
//                                 the first FRAME frames at once (for the benchmark)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "engine/headless/SilentAudio.h"
#include "engine/web/BrowserAudio.h"
#include "engine/web/WebGraphics.h"
#include "engine/web/WebPlatform.h"
#include "engine/web/WebStorage.h"
#include "replay/DrawHashGraphics.h"
#include "replay/GameChecksum.h"
#include "replay/Replay.h"
#include "replay/ReplayAudio.h"
#include "replay/ReplayAudioRecorder.h"
#include "replay/ReplayPlatform.h"
#include "replay/ReplayRecorder.h"
#include "scenes/SceneLoop.h"
#include "scenes/SceneMaker.h"
#include "scenes/ScoreTable.h"

namespace {

constexpr int kCatchUpFramesPerRepaint = 200;  // a replay's skipped start, run this many at a time

// Everything a running page keeps between frames.
struct Session {
  SilentAudio silence;
  std::unique_ptr<BrowserAudio> sound;
  WebPlatform machine;
  WebGraphics gl;
  DrawHashGraphics graphics{&gl};
  std::unique_ptr<WebStorage> storage;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SceneLoop> loop;

  // The game.
  std::unique_ptr<ReplayRecorder> recorder;
  std::unique_ptr<ReplayAudioRecorder> recordedAudio;  // notes the sound layer's answers

  // A replay on the page.
  Replay replay;
  std::unique_ptr<ReplayPlatform> player;
  std::unique_ptr<ReplayAudio> answering;  // answers as the recorded session's sound layer did
  std::uint64_t skipFrames = 0;

  Audio& audio() { return sound ? static_cast<Audio&>(*sound) : silence; }
};

Session* g_session = nullptr;

void gameFrame(void*) {
  Session& session = *g_session;
  session.loop->runFrame();
  session.storage->saveIfChanged();
  if (g_running) return;
  // The player quit (the menu's "quit", Alt+F4): shut down as the desktop does, and keep
  // the files.
  const std::uint64_t liveState = GameChecksum::ofLiveState();
  session.loop->saveAndTearDown();
  session.recorder->finish(GameChecksum::withTable(liveState), session.graphics.hash());
  session.storage->save();
  WebPlatform::stopFrames();
}

void replayFrame(void*) {
  Session& session = *g_session;
  int frames = session.skipFrames > 0 ? kCatchUpFramesPerRepaint : 1;
  for (; frames > 0 && g_running && session.player->framesLeft(); --frames) {
    session.loop->runFrame();
    if (session.skipFrames > 0 && --session.skipFrames == 0) std::printf("replay: caught up\n");
  }
  if (g_running && session.player->framesLeft()) return;
  std::printf("replay ended after %llu frames\n",
              static_cast<unsigned long long>(session.player->framesPlayed()));
  WebPlatform::stopFrames();
}

bool startGame(Session& session) {
  session.recorder = std::make_unique<ReplayRecorder>(session.machine);
  session.recordedAudio = std::make_unique<ReplayAudioRecorder>(session.audio(), *session.recorder);
  session.engine = std::make_unique<Engine>(*session.recorder, session.graphics, *session.recordedAudio);
  g_engine = session.engine.get();
  loadScores();
  session.recorder->open(Replay::kLastFile, Replay::kPreviousFile, Replay::kUnseeded, g_scores);
  session.loop = std::make_unique<SceneLoop>(*session.engine, *session.recorder, makeScene);
  return true;
}

bool startReplay(Session& session, const char* path, std::uint64_t skip) {
  std::string error;
  if (!Replay::load(path, /*partial=*/true, session.replay, error)) {
    std::printf("%s: refused: %s\n", path, error.c_str());
    return false;
  }
  Random::seed(session.replay.seed);
  std::memcpy(g_scores, session.replay.scores, sizeof g_scores);
  session.player = std::make_unique<ReplayPlatform>(session.replay);
  session.answering = std::make_unique<ReplayAudio>(
      session.audio(), session.replay.recordsAnswers() ? session.player.get() : nullptr);
  session.engine = std::make_unique<Engine>(*session.player, session.graphics, *session.answering);
  g_engine = session.engine.get();
  session.loop = std::make_unique<SceneLoop>(*session.engine, *session.player, makeScene);
  session.skipFrames = skip;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!WebStorage::enterGameFolder()) {
    std::printf("the data files are missing\n");
    return 1;
  }
  if (!WebPlatform::openCanvas()) {
    std::printf("couldn't set video mode.\n");
    return 1;
  }
  WebGraphics::setUpState();

  g_session = new Session;  // lives as long as the page
  Session& session = *g_session;
  session.sound = BrowserAudio::open();

  const bool replaying = argc >= 3 && std::strcmp(argv[1], "--replay") == 0;
  const std::uint64_t skip =
      replaying && argc >= 5 && std::strcmp(argv[3], "--from") == 0 ? std::strtoull(argv[4], nullptr, 10) : 0;
  if (replaying ? !startReplay(session, argv[2], skip) : !startGame(session)) return 1;
  // Made after start-up, so the table as loaded counts as saved already.
  session.storage = std::make_unique<WebStorage>(
      std::vector<std::string>{kScoresFile, Replay::kLastFile, Replay::kPreviousFile});
  session.loop->start();
  WebPlatform::runFrames(replaying ? replayFrame : gameFrame, nullptr);
  return 0;
}
