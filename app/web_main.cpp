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

#include "engine/Globals.h"
#include "engine/headless/SilentAudio.h"
#include "engine/web/BrowserAudio.h"
#include "engine/web/WebGraphics.h"
#include "engine/web/WebPlatform.h"
#include "engine/web/WebStorage.h"
#include "replay/PlaybackSession.h"
#include "replay/RecordedSession.h"
#include "replay/Replay.h"
#include "replay/ReplayPlatform.h"
#include "scenes/ScoreTable.h"

namespace {

constexpr int kCatchUpFramesPerRepaint = 200;  // a replay's skipped start, run this many at a time

// Everything a running page keeps between frames.
struct Page {
  SilentAudio silence;
  std::unique_ptr<BrowserAudio> sound;
  WebPlatform machine;
  WebGraphics gl;
  std::unique_ptr<WebStorage> storage;
  std::unique_ptr<RecordedSession> game;
  // A replay on the page.
  Replay replay;
  std::unique_ptr<PlaybackSession> playback;
  std::uint64_t skipFrames = 0;

  Audio& audio() { return sound ? static_cast<Audio&>(*sound) : silence; }
};

Page* g_page = nullptr;

void gameFrame(void*) {
  Page& page = *g_page;
  page.game->runFrame();
  page.storage->saveIfChanged();
  if (g_running) return;
  // The player quit (the menu's "quit", Alt+F4): shut down as the desktop does, and keep
  // the files.
  page.game->finish();
  page.storage->save();
  WebPlatform::stopFrames();
}

void replayFrame(void*) {
  Page& page = *g_page;
  const ReplayPlatform& player = page.playback->player();
  int frames = page.skipFrames > 0 ? kCatchUpFramesPerRepaint : 1;
  for (; frames > 0 && g_running && player.framesLeft(); --frames) {
    page.playback->runFrame();
    if (page.skipFrames > 0 && --page.skipFrames == 0) std::printf("replay: caught up\n");
  }
  if (g_running && player.framesLeft()) return;
  std::printf("replay ended after %llu frames\n", static_cast<unsigned long long>(player.framesPlayed()));
  WebPlatform::stopFrames();
}

bool startGame(Page& page) {
  page.game = std::make_unique<RecordedSession>(page.machine, &page.gl, page.audio());
  page.game->start(Replay::kLastFile, Replay::kPreviousFile, Replay::kUnseeded);
  return true;
}

bool startReplay(Page& page, const char* path, std::uint64_t skip) {
  std::string error;
  if (!Replay::load(path, /*partial=*/true, page.replay, error)) {
    std::printf("%s: refused: %s\n", path, error.c_str());
    return false;
  }
  page.playback = std::make_unique<PlaybackSession>(page.replay, &page.gl, page.audio());
  page.playback->start();
  page.skipFrames = skip;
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

  g_page = new Page;  // lives as long as the page
  Page& page = *g_page;
  page.sound = BrowserAudio::open();

  const bool replaying = argc >= 3 && std::strcmp(argv[1], "--replay") == 0;
  const std::uint64_t skip =
      replaying && argc >= 5 && std::strcmp(argv[3], "--from") == 0 ? std::strtoull(argv[4], nullptr, 10) : 0;
  if (replaying ? !startReplay(page, argv[2], skip) : !startGame(page)) return 1;
  // Made after start-up, so the table as loaded counts as saved already.
  page.storage = std::make_unique<WebStorage>(
      std::vector<std::string>{kScoresFile, Replay::kLastFile, Replay::kPreviousFile});
  WebPlatform::runFrames(replaying ? replayFrame : gameFrame, nullptr);
  return 0;
}
