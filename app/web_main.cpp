// dezudodi! in the browser -- the entry function of the WebAssembly build. It
// starts the game like the desktop entry does, then hands the frame loop to the
// browser, which runs one frame before each repaint; the entry returns at once.
//
//   (no argument)                 the game, recorded to "last.replay" like on the desktop
//   --replay FILE [--from FRAME]  plays a replay on the page at one frame a repaint,
//                                 the first FRAME frames at once (for the benchmark)
//
// A session ends (the menu's "quit", a replay's last frame) on the page's start
// screen, from which the page starts another: a game (dezudodiPlayAgain) or a
// replay the player dropped on the page (dezudodiWatchReplay).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/comforts/ComfortPlatform.h"
#include "app/comforts/GamepadPlatform.h"
#include "app/comforts/NoticeGraphics.h"
#include "app/comforts/SettingsFile.h"
#include "app/comforts/TouchPlatform.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "engine/headless/SilentAudio.h"
#include "engine/web/BrowserAudio.h"
#include "engine/web/WebGraphics.h"
#include "engine/web/WebPlatform.h"
#include "engine/web/WebStorage.h"
#include "engine/web/WebWindow.h"
#include "replay/PlaybackSession.h"
#include "replay/RecordedSession.h"
#include "replay/Replay.h"
#include "replay/ReplayPlatform.h"
#include "scenes/ScoreTable.h"

namespace {

constexpr int kCatchUpFramesPerRepaint = 200;             // a replay's skipped start, run this many at a time
constexpr const char* kSettingsFile = "settings";         // in the game's folder, kept by the browser
constexpr const char* kDroppedReplay = "dropped.replay";  // a replay the player dropped on the page

// Everything a running page keeps between frames. The game's input passes, from the
// machine up: the page's events, a gamepad's made keys and pointer, fingers made
// pointer and buttons, the comforts' keys and pauses, then the session's recorder;
// so what the game acts on is recorded, pads and touches included. The comforts' notices are drawn below the drawing's
// fingerprint.
struct Page {
  SilentAudio silence;
  std::unique_ptr<BrowserAudio> sound;
  WebPlatform machine;
  GamepadPlatform gamepad{machine};
  TouchPlatform touch{gamepad};
  WebWindow window;
  SettingsFile settingsFile{kSettingsFile};
  std::unique_ptr<ComfortPlatform> comforts;
  WebGraphics gl;
  NoticeGraphics notices{gl};
  std::unique_ptr<WebStorage> storage;
  std::unique_ptr<RecordedSession> game;
  // A replay on the page.
  Replay replay;
  std::unique_ptr<PlaybackSession> playback;
  std::uint64_t skipFrames = 0;
  // The player's table as it was before the replay, which may enter names of its own.
  std::string playersTable;
  bool playersTableExisted = false;

  Audio& audio() { return sound ? static_cast<Audio&>(*sound) : silence; }
};

Page* g_page = nullptr;

// A replay plays the table it started from and may put names in; the player's own
// table comes back when it ends.
void keepPlayersTable(Page& page) {
  std::ifstream file(kScoresFile, std::ios::binary);
  page.playersTableExisted = static_cast<bool>(file);
  page.playersTable.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void restorePlayersTable(const Page& page) {
  if (!page.playersTableExisted) {
    std::remove(kScoresFile);
    return;
  }
  std::ofstream(kScoresFile, std::ios::binary | std::ios::trunc) << page.playersTable;
}

// Lets go of the last session, whichever it was; the page's frames have stopped. A
// game still in play ends as on quitting, its files kept.
void endSession(Page& page) {
  if (page.game && g_running) {
    page.game->finish();
    page.storage->save();
  }
  page.game.reset();
  if (page.playback) {
    page.playback.reset();
    restorePlayersTable(page);
  }
  page.skipFrames = 0;
}

void gameFrame(void*) {
  Page& page = *g_page;
  page.game->runFrame();
  page.storage->saveIfChanged();
  if (g_running) return;
  // The player quit (the menu's "quit", Alt+F4): shut down as the desktop does, keep
  // the files, and go back to the page's start screen.
  page.game->finish();
  page.storage->save();
  WebPlatform::stopFrames();
  WebPlatform::tellPage("ended", "");
}

// The frames to run in this repaint: one, or a batch of the skipped start that stops
// exactly where the skip ends.
int framesThisRepaint(const Page& page) {
  if (page.skipFrames == 0) return 1;
  return static_cast<int>(std::min<std::uint64_t>(page.skipFrames, kCatchUpFramesPerRepaint));
}

void replayFrame(void*) {
  Page& page = *g_page;
  const ReplayPlatform& player = page.playback->player();
  for (int frames = framesThisRepaint(page); frames > 0 && g_running && player.framesLeft(); --frames) {
    page.playback->runFrame();
    if (page.skipFrames > 0 && --page.skipFrames == 0)
      std::printf("replay: caught up at frame %llu\n",
                  static_cast<unsigned long long>(player.framesPlayed()));
  }
  if (g_running && player.framesLeft()) return;
  std::printf("replay ended after %llu frames\n", static_cast<unsigned long long>(player.framesPlayed()));
  WebPlatform::stopFrames();
  WebPlatform::tellPage("ended", "");
}

void startGame(Page& page) {
  page.game = std::make_unique<RecordedSession>(*page.comforts, &page.notices, page.audio());
  page.game->start(Replay::kLastFile, Replay::kPreviousFile, Replay::kUnseeded);
}

// False, with the page told why, when the file is not a replay this game can play.
bool loadReplay(Page& page, const char* path) {
  std::string error;
  if (Replay::load(path, /*partial=*/true, page.replay, error)) return true;
  std::printf("%s: refused: %s\n", path, error.c_str());
  WebPlatform::tellPage("refused", error.c_str());
  return false;
}

// Plays the loaded replay; the table it started from is the one on screen meanwhile.
void startReplay(Page& page, std::uint64_t skip) {
  keepPlayersTable(page);
  page.playback = std::make_unique<PlaybackSession>(page.replay, &page.notices, page.audio());
  page.playback->start();
  page.skipFrames = skip;
}

}  // namespace

// Called by the page's start screen: a new game, without loading the page again.
extern "C" void dezudodiPlayAgain() {
  Page& page = *g_page;
  WebPlatform::stopFrames();
  endSession(page);
  startGame(page);
  WebPlatform::runFrames(gameFrame, nullptr);
}

// Called by the page when a replay file was dropped on it (written to the game's
// folder): a game in play ends, kept as it would be on quitting, and the replay plays.
// A file that is no replay changes nothing but the page's message: 0 then, else 1.
extern "C" int dezudodiWatchReplay() {
  Page& page = *g_page;
  if (!loadReplay(page, kDroppedReplay)) return 0;
  WebPlatform::stopFrames();
  endSession(page);
  startReplay(page, 0);
  WebPlatform::runFrames(replayFrame, nullptr);
  return 1;
}

// Called by the page when it is hidden or closed: the kept files go out now.
extern "C" void dezudodiSaveNow() {
  if (g_page != nullptr && g_page->storage && g_page->game) g_page->storage->save();
}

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
  page.comforts = std::make_unique<ComfortPlatform>(
      page.touch, page.window, page.audio(), page.settingsFile.load(), &page.settingsFile, &page.notices);

  // A replay the page cannot play leaves the page's message, and the game instead.
  const bool replaying = argc >= 3 && std::strcmp(argv[1], "--replay") == 0 && loadReplay(page, argv[2]);
  const std::uint64_t skip =
      replaying && argc >= 5 && std::strcmp(argv[3], "--from") == 0 ? std::strtoull(argv[4], nullptr, 10) : 0;
  if (replaying) {
    startReplay(page, skip);
  } else {
    startGame(page);
  }
  // Made after start-up, so the files as loaded count as saved already.
  page.storage = std::make_unique<WebStorage>(
      std::vector<std::string>{kScoresFile, Replay::kLastFile, Replay::kPreviousFile, kSettingsFile});
  WebPlatform::runFrames(replaying ? replayFrame : gameFrame, nullptr);
  return 0;
}
