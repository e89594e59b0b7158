#include "engine/desktop/SdlPlatform.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/KeySymbols.h"
#include "engine/PictureFit.h"
#include "engine/StandardPad.h"
#include "engine/desktop/UnmanagedFullScreen.h"
#include "engine/desktop/WindowIcon.h"

namespace {
volatile std::sig_atomic_t g_closeSignalled = 0;
void (*g_lastWords)() = nullptr;
SDL_Window* g_window = nullptr;
SDL_GLContext g_context = nullptr;

// SDL 1.2's numbers for the wheel and the side buttons.
constexpr int kWheelUp = 4;
constexpr int kWheelDown = 5;
constexpr int kFirstSideButton = 6;

void noteCloseSignal(int) {
  g_closeSignalled = 1;
}

// Only where the signal would otherwise end the program: a hang-up that nohup set
// to be ignored stays ignored.
void closeOnSignal(int signal) {
  struct sigaction current = {};
  if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction close = {};
  close.sa_handler = noteCloseSignal;
  sigemptyset(&close.sa_mask);
  sigaction(signal, &close, nullptr);
}

// Xlib calls this when the connection to the display breaks, in the middle of
// whatever X call found out; the program may not go on. Xlib's own ending would run
// every library's exit handlers with the connection broken mid-call and the sound
// device still open (OpenAL Soft asserts in its clean-up then). The session has been
// saved by the last words, so it ends here, with Xlib's exit code.
int displayLost(Display* display) {
  void (*lastWords)() = g_lastWords;
  g_lastWords = nullptr;
  if (lastWords != nullptr) lastWords();
  std::fprintf(stderr, "dezudodi: lost the connection to the X server %s\n", DisplayString(display));
  std::fflush(nullptr);
  std::_Exit(1);
}

// Left to choose, SDL may try drivers that draw on a bare text console when there is
// no display; only X11 (which also serves under Wayland) gives the game its window,
// so ask for it unless the user chose a driver.
void preferX11() {
  setenv("SDL_VIDEODRIVER", "x11", /*overwrite=*/0);
}

void reportSdlError(const char* what) {
  std::fprintf(stderr, "dezudodi: %s: %s\n", what, SDL_GetError());
}

void closeWindow() {
  if (g_context != nullptr) SDL_GL_DeleteContext(g_context);
  if (g_window != nullptr) SDL_DestroyWindow(g_window);
  g_context = nullptr;
  g_window = nullptr;
}

// Adds each line's mapping, telling of those SDL refuses.
void checkMappings(const char* text, const char* where) {
  if (text == nullptr) return;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    if (SDL_GameControllerAddMapping(line.c_str()) < 0)
      std::fprintf(stderr, "dezudodi: %s: line %d is not a gamepad mapping, passed over: %s\n", where, number,
                   SDL_GetError());
  }
}

InputEvent focusEvent(int focus, bool gained) {
  InputEvent event;
  event.type = InputEvent::kFocus;
  event.focus = focus;
  event.gained = gained;
  return event;
}

InputEvent buttonEvent(int button, bool down) {
  InputEvent event;
  event.type = down ? InputEvent::kButtonDown : InputEvent::kButtonUp;
  event.button = button;
  return event;
}

// SDL 2 numbers the side buttons right after the right button; SDL 1.2 put the wheel
// there.
int sdl12Button(int sdl2Button) {
  return sdl2Button <= SDL_BUTTON_RIGHT ? sdl2Button : sdl2Button - SDL_BUTTON_X1 + kFirstSideButton;
}

// What SDL 1.2 told of the window; false for what it did not.
bool windowFocus(const SDL_WindowEvent& window, InputEvent& event) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      event = focusEvent(InputEvent::kInputFocus, window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      return true;
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE:
      event = focusEvent(InputEvent::kPointerFocus, window.event == SDL_WINDOWEVENT_ENTER);
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      event = focusEvent(InputEvent::kOnScreen, window.event == SDL_WINDOWEVENT_RESTORED);
      return true;
    default:
      return false;
  }
}
}  // namespace

bool SdlPlatform::startVideo() {
  preferX11();
  // Starting what is already started changes nothing, so openWindow may repeat it.
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) == 0) return true;
  reportSdlError("SDL would not start");
  return false;
}

SdlPlatform::OpenResult SdlPlatform::openWindow(const WindowRequest& request) {
  if (!startVideo()) return OpenResult::kNoVideo;

  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // The display's own size: the picture is scaled to it, the monitor keeps its mode.
  if (request.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  g_window = SDL_CreateWindow("dezudodi!", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, request.width,
                              request.height, flags);
  if (g_window != nullptr) g_context = SDL_GL_CreateContext(g_window);
  if (g_context == nullptr) {
    reportSdlError("no OpenGL window");
    closeWindow();
    SDL_Quit();
    return OpenResult::kNoMode;
  }
  WindowIcon::set(g_window);
  if (request.fullScreen) UnmanagedFullScreen::apply(true);
  // Some drivers cannot wait for the display; the pacer keeps time then.
  if (request.syncToDisplay) SDL_GL_SetSwapInterval(1);
  SDL_ShowCursor(SDL_DISABLE);  // the game draws its own reticule
  // Names are typed as keys; no input method need compose text.
  SDL_StopTextInput();
  closeOnSignal(SIGHUP);
  closeOnSignal(SIGQUIT);
  // After SDL's own handler is in place, which would otherwise end the program first.
  XSetIOErrorHandler(displayLost);
  return OpenResult::kOpened;
}

void SdlPlatform::shutDown() {
  closeWindow();
  SDL_Quit();
}

void SdlPlatform::openGamepads(const std::string& mappingFile) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0) {
    reportSdlError("no gamepads");
    return;
  }
  // SDL has read the variable itself as it started, passing over what it could not
  // read without a word; reading it again tells the player which line it was.
  checkMappings(std::getenv("SDL_GAMECONTROLLERCONFIG"), "SDL_GAMECONTROLLERCONFIG");
  std::ifstream file(mappingFile);
  if (!mappingFile.empty() && file) {
    std::ostringstream text;
    text << file.rdbuf();
    checkMappings(text.str().c_str(), mappingFile.c_str());
  }
  // Pads already plugged in are announced as just plugged, in the event queue.
}

SDL_Window* SdlPlatform::window() {
  return g_window;
}

void SdlPlatform::drawableSize(int& width, int& height) {
  width = kWindowWidth;
  height = kWindowHeight;
  if (g_window != nullptr) SDL_GL_GetDrawableSize(g_window, &width, &height);
}

bool SdlPlatform::windowedSize(int& width, int& height) {
  if (g_window == nullptr || (SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN) != 0) return false;
  SDL_GetWindowSize(g_window, &width, &height);
  return true;
}

int SdlPlatform::displayRate() {
  if (g_window == nullptr) return 0;
  SDL_DisplayMode mode;
  // A full-screen window's own mode is the display's; a window's is not set.
  if (SDL_GetWindowDisplayMode(g_window, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  const int display = SDL_GetWindowDisplayIndex(g_window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) return mode.refresh_rate;
  return 0;
}

void SdlPlatform::swap() {
  SDL_GL_SwapWindow(g_window);
}

void SdlPlatform::whenDisplayLost(void (*lastWords)()) {
  g_lastWords = lastWords;
}

bool SdlPlatform::pollEvent(InputEvent& event) {
  if (g_closeSignalled != 0) {
    g_closeSignalled = 0;
    event = InputEvent();
    event.type = InputEvent::kQuit;
    return true;
  }
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
    return true;
  }
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl) != 0)
    if (translate(&sdl, event)) return true;
  return false;
}

void SdlPlatform::mapPointer(int x, int y, InputEvent& event) const {
  int drawableWidth = kWindowWidth;
  int drawableHeight = kWindowHeight;
  drawableSize(drawableWidth, drawableHeight);
  int windowWidth = drawableWidth;
  int windowHeight = drawableHeight;
  if (g_window != nullptr) SDL_GetWindowSize(g_window, &windowWidth, &windowHeight);
  const PictureFit fit(drawableWidth, drawableHeight);
  event.x = static_cast<std::uint16_t>(fit.pictureX(x, windowWidth));
  event.y = static_cast<std::uint16_t>(fit.pictureY(y, windowHeight));
}

bool SdlPlatform::translate(const void* sdlEvent, InputEvent& event) {
  const SDL_Event& sdl = *static_cast<const SDL_Event*>(sdlEvent);
  event = InputEvent();
  switch (sdl.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL 1.2 did not repeat a held key.
      if (sdl.key.repeat != 0) return false;
      event.type = sdl.type == SDL_KEYDOWN ? InputEvent::kKeyDown : InputEvent::kKeyUp;
      event.key = KeySymbols::fromSdl2(sdl.key.keysym.sym, KeySymbols::kDesktopScanCodeBit);
      return event.key != 0;
    case SDL_MOUSEMOTION:
      event.type = InputEvent::kMouseMotion;
      mapPointer(sdl.motion.x, sdl.motion.y, event);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      event = buttonEvent(sdl12Button(sdl.button.button), sdl.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_MOUSEWHEEL: {
      if (sdl.wheel.y == 0) return false;
      const int button = sdl.wheel.y > 0 ? kWheelUp : kWheelDown;
      event = buttonEvent(button, true);
      pending_.push_back(buttonEvent(button, false));
      return true;
    }
    case SDL_WINDOWEVENT:
      return windowFocus(sdl.window, event);
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      return translatePad(&sdl, event);
    case SDL_QUIT:
      event.type = InputEvent::kQuit;
      return true;
    default:
      return false;
  }
}

bool SdlPlatform::translatePad(const void* sdlEvent, InputEvent& event) {
  // SDL's game-controller buttons in the standard pad's names.
  static constexpr int kButtons[SDL_CONTROLLER_BUTTON_MAX] = {pad::kSouth,
                                                              pad::kEast,
                                                              pad::kWest,
                                                              pad::kNorth,
                                                              pad::kBack,
                                                              pad::kGuide,
                                                              pad::kStart,
                                                              pad::kLeftStickPress,
                                                              pad::kRightStickPress,
                                                              pad::kLeftShoulder,
                                                              pad::kRightShoulder,
                                                              pad::kDirectionUp,
                                                              pad::kDirectionDown,
                                                              pad::kDirectionLeft,
                                                              pad::kDirectionRight,
                                                              -1,
                                                              -1,
                                                              -1,
                                                              -1,
                                                              -1,
                                                              -1};
  const SDL_Event& sdl = *static_cast<const SDL_Event*>(sdlEvent);
  switch (sdl.type) {
    case SDL_CONTROLLERAXISMOTION:
      // SDL's axes come in the standard pad's order, its triggers 0 to 32767.
      if (sdl.caxis.axis >= pad::kAxisCount) return false;
      event.type = InputEvent::kPadAxis;
      event.pad = sdl.caxis.which;
      event.control = sdl.caxis.axis;
      event.value = sdl.caxis.value;
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (sdl.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX || kButtons[sdl.cbutton.button] < 0) return false;
      event.type =
          sdl.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::kPadButtonDown : InputEvent::kPadButtonUp;
      event.pad = sdl.cbutton.which;
      event.control = kButtons[sdl.cbutton.button];
      return true;
    case SDL_CONTROLLERDEVICEADDED: {
      // Here `which` is the device's place in SDL's list; its events name it by the
      // instance number it gets when opened. Left open while plugged.
      SDL_GameController* opened = SDL_GameControllerOpen(sdl.cdevice.which);
      if (opened == nullptr) return false;
      event.type = InputEvent::kPadAdded;
      event.pad = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* gone = SDL_GameControllerFromInstanceID(sdl.cdevice.which);
      if (gone != nullptr) SDL_GameControllerClose(gone);
      event.type = InputEvent::kPadRemoved;
      event.pad = sdl.cdevice.which;
      return true;
    }
    default:
      return false;
  }
}

std::uint32_t SdlPlatform::ticks() {
  return SDL_GetTicks();
}
