// dezudodi! -- the entry function: start-up, the frame loop, shut-down.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/comforts/ComfortPlatform.h"
#include "app/comforts/FramePacer.h"
#include "app/comforts/GamepadPlatform.h"
#include "app/comforts/NoticeGraphics.h"
#include "app/comforts/SettingsFile.h"
#include "engine/DataFile.h"
#include "engine/DataFiles.h"
#include "engine/Font.h"
#include "engine/Globals.h"
#include "engine/NoticeHook.h"
#include "engine/desktop/DesktopScreen.h"
#include "engine/desktop/DesktopSound.h"
#include "engine/desktop/GlGraphics.h"
#include "engine/desktop/SdlPlatform.h"
#include "engine/desktop/SdlWindow.h"
#include "replay/RecordedSession.h"
#include "replay/Replay.h"
#include "scenes/SceneLoop.h"

namespace {
RecordedSession* g_liveSession = nullptr;
ComfortPlatform* g_comforts = nullptr;

// What the scenes tell the player (a save that failed) goes up on the comforts' notice.
void showOnScreen(const std::string& text) {
  if (g_comforts != nullptr) g_comforts->showProblem(text);
}

// A write to a closed pipe (stderr piped into a reader that went) or past the file
// size limit would otherwise end the game on the spot, the typed name unsaved; ignored,
// each is a failed write, which every writer handles.
void ignoreFailedWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// The launcher's --window and --full-screen choose for one session, over the setting
// the player's last F11 left; they never change what is remembered.
constexpr const char* kFullScreenVariable = "DEZUDODI_FULL_SCREEN";  // "yes" or "no"

bool startsFullScreen(int argc, const Settings& settings) {
  if (argc > 1) return true;  // any argument at all means full screen; its text is not read
  const char* chosen = std::getenv(kFullScreenVariable);
  if (chosen != nullptr && std::strcmp(chosen, "yes") == 0) return true;
  if (chosen != nullptr && std::strcmp(chosen, "no") == 0) return false;
  return settings.fullScreen;
}

// Read before the window and the sound start: they set the environment while they do.
void findInstalledData() {
  const char* folder = std::getenv(DataFile::kFolderVariable);
  if (folder != nullptr) DataFile::useInstalledFolder(folder);
}

// The window as the player left it last time, or as designed.
SdlPlatform::WindowRequest windowFor(const Settings& settings, bool fullScreen) {
  SdlPlatform::WindowRequest request;
  request.fullScreen = fullScreen;
  if (Settings::windowSizeUsable(settings.windowWidth, settings.windowHeight)) {
    request.width = settings.windowWidth;
    request.height = settings.windowHeight;
  } else if (settings.windowSizeRemembered()) {
    std::fprintf(
        stderr,
        "dezudodi: the remembered window size %dx%d is not used (each side must be %d to %d pixels); "
        "opening at %dx%d\n",
        settings.windowWidth, settings.windowHeight, Settings::kSmallestWindowSide,
        Settings::kLargestWindowSide, request.width, request.height);
  }
  return request;
}

// Extra gamepad mappings the player may keep beside the settings.
std::string mappingFileBeside(const std::string& settingsPath) {
  const std::size_t slash = settingsPath.rfind('/');
  return slash == std::string::npos ? "" : settingsPath.substr(0, slash + 1) + "gamecontrollerdb.txt";
}

// The display went away mid-frame: that frame cannot finish, but the session ends
// as a close request ends it, the table saved with a name being typed.
void endWithoutDisplay() {
  if (g_liveSession == nullptr) return;
  SceneLoop& loop = g_liveSession->loop();
  g_liveSession = nullptr;
  g_running = false;
  loop.saveAndTearDown();
}
}  // namespace

int main(int argc, char**) {
  ignoreFailedWriteSignals();
  findInstalledData();
  SettingsFile store(SettingsFile::defaultPath());
  const Settings settings = store.load();
  FramePacer pacer;
  SdlPlatform::WindowRequest request = windowFor(settings, startsFullScreen(argc, settings));
  request.syncToDisplay = pacer.on();
  switch (DesktopScreen::open(request)) {
    case SdlPlatform::OpenResult::kNoVideo:
      std::printf("couldn't initialise SDL\n");
      return 1;
    case SdlPlatform::OpenResult::kNoMode:
      std::printf("couldn't set video mode.\n");
      return 1;
    case SdlPlatform::OpenResult::kOpened:
      break;
  }
  pacer.setDisplayRate(SdlPlatform::displayRate());
  SdlPlatform::openGamepads(mappingFileBeside(store.path()));
  DesktopSound sound;
  Audio& audio = sound.audio();

  // Every session is kept as a replay. Below the recorder the gamepad becomes keys
  // and pointer, and the player's comforts take their keys and put in their pauses,
  // so whatever the game acts on is recorded; below the drawing's fingerprint the
  // comforts' notices are drawn, which the game never sees.
  GlGraphics gl(GlGraphics::pathFromEnvironment());
  NoticeGraphics notices(gl);
  SdlWindow window;
  SdlPlatform machine;
  GamepadPlatform gamepad(machine);
  ComfortPlatform comforts(gamepad, window, audio, settings, &store, &notices);
  g_comforts = &comforts;
  NoticeHook::connect(showOnScreen);
  {
    RecordedSession session(comforts, &notices, audio);
    session.recorder().sayWhenStopped();
    // The images, samples and music say so themselves; the font is read by the Engine.
    if (!g_font.loaded()) reportNotLoaded(DataFile::locate(kFontFile), g_font.problem());
    session.start(Replay::kLastFile, Replay::kPreviousFile, Replay::kUnseeded);
    g_liveSession = &session;
    SdlPlatform::whenDisplayLost(endWithoutDisplay);
    while (g_running) {
      session.runFrame();
      pacer.frameDone();
    }
    g_liveSession = nullptr;
    int windowWidth = 0;
    int windowHeight = 0;
    if (SdlPlatform::windowedSize(windowWidth, windowHeight))
      comforts.rememberWindowSize(windowWidth, windowHeight);
    session.finish();
  }
  NoticeHook::connect(nullptr);
  g_comforts = nullptr;

  SdlPlatform::shutDown();
  return 0;
}
