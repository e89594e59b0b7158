// dezudodi! -- the entry function: start-up, the frame loop, shut-down.

#include <cstdio>
#include <memory>

#include "app/comforts/ComfortPlatform.h"
#include "app/comforts/FramePacer.h"
#include "app/comforts/GamepadPlatform.h"
#include "app/comforts/NoticeGraphics.h"
#include "app/comforts/SettingsFile.h"
#include "engine/DataFiles.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/Globals.h"
#include "engine/desktop/GlGraphics.h"
#include "engine/desktop/OpenAlAudio.h"
#include "engine/desktop/SdlPlatform.h"
#include "engine/desktop/SdlWindow.h"
#include "engine/headless/SilentAudio.h"
#include "replay/DrawHashGraphics.h"
#include "replay/GameChecksum.h"
#include "replay/Replay.h"
#include "replay/ReplayAudioRecorder.h"
#include "replay/ReplayRecorder.h"
#include "scenes/SceneLoop.h"
#include "scenes/SceneMaker.h"
#include "scenes/ScoreTable.h"

namespace {
SceneLoop* g_liveLoop = nullptr;

// The display went away mid-frame: that frame cannot finish, but the session ends
// as a close request ends it, the table saved with a name being typed.
void endWithoutDisplay() {
  if (g_liveLoop == nullptr) return;
  SceneLoop& loop = *g_liveLoop;
  g_liveLoop = nullptr;
  g_running = false;
  loop.saveAndTearDown();
}
}  // namespace

int main(int argc, char** argv) {
  (void)argv;  // any argument at all means full screen; its text is not read
  SettingsFile store(SettingsFile::defaultPath());
  const Settings settings = store.load();
  FramePacer pacer;
  switch (SdlPlatform::openWindow(argc > 1 || settings.fullScreen, pacer.on())) {
    case SdlPlatform::OpenResult::kNoVideo:
      std::printf("couldn't initialise SDL\n");
      return 1;
    case SdlPlatform::OpenResult::kNoMode:
      std::printf("couldn't set video mode.\n");
      return 1;
    case SdlPlatform::OpenResult::kOpened:
      break;
  }
  GlGraphics::setUpState();
  GlGraphics::setUpImageLoader();
  SdlPlatform::openGamepad();
  // A machine without sound plays the game in silence.
  SilentAudio silence;
  // On the main thread, after the window: SDL and the sound libraries both read and
  // set the environment while they start, and doing that from two threads at once
  // crashed the game now and then before its window opened.
  std::unique_ptr<OpenAlAudio> sound = OpenAlAudio::open();
  Audio& audio = sound ? static_cast<Audio&>(*sound) : silence;

  // Every session is kept as a replay: the recorder passes the machine's events,
  // clock and sound layer's answers through and writes them down; the drawing is
  // fingerprinted on its way to GL so a playback can show it drew the same. Below the
  // recorder the gamepad becomes keys and pointer, and the player's comforts take
  // their keys and put in their pauses, so whatever the game acts on is recorded;
  // below the fingerprint the comforts' notices are drawn, which the game never sees.
  GlGraphics gl(GlGraphics::pathFromEnvironment());
  NoticeGraphics notices(gl);
  DrawHashGraphics graphics(&notices);
  SdlWindow window(gl);
  SdlPlatform machine;
  GamepadPlatform gamepad(machine);
  ComfortPlatform comforts(gamepad, window, audio, settings, &store, &notices);
  ReplayRecorder platform(comforts);
  ReplayAudioRecorder recordedAudio(audio, platform);
  g_engine = new Engine(platform, graphics, recordedAudio);
  // The images, samples and music say so themselves; the font is read by the Engine.
  if (!g_font.loaded()) reportNotLoaded(kFontFile, g_font.problem());
  loadScores();
  platform.open(Replay::kLastFile, Replay::kPreviousFile, Replay::kUnseeded, g_scores);

  {
    SceneLoop loop(*g_engine, platform, makeScene);
    loop.start();
    g_liveLoop = &loop;
    SdlPlatform::whenDisplayLost(endWithoutDisplay);
    while (g_running) {
      loop.runFrame();
      pacer.frameDone();
    }
    g_liveLoop = nullptr;
    const std::uint64_t liveState = GameChecksum::ofLiveState();
    loop.saveAndTearDown();
    platform.finish(GameChecksum::withTable(liveState), graphics.hash());
  }

  delete g_engine;
  g_engine = nullptr;
  SdlPlatform::shutDown();
  return 0;
}
