#include "engine/desktop/SdlPlatform.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/desktop/WindowIcon.h"

namespace {
volatile std::sig_atomic_t g_closeSignalled = 0;
void (*g_lastWords)() = nullptr;

void noteCloseSignal(int) { g_closeSignalled = 1; }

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

// Left to choose, SDL 1.2 falls back from X11 to text-terminal drivers when there
// is no display: they scribble escape codes over the terminal and cannot give an
// OpenGL window anyway. Only X11 can, so ask for it unless the user chose a driver.
void preferX11() {
  setenv("SDL_VIDEODRIVER", "x11", /*overwrite=*/0);
}
}  // namespace

bool SdlPlatform::startVideo() {
  preferX11();
  // Starting what is already started changes nothing, so openWindow may repeat it.
  return SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) >= 0;
}

SdlPlatform::OpenResult SdlPlatform::openWindow(bool fullScreen, bool syncToDisplay) {
  if (!startVideo()) return OpenResult::kNoVideo;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info == nullptr) return OpenResult::kNoVideo;
  const int depth = info->vfmt->BitsPerPixel;

  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (syncToDisplay) SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);

  WindowIcon::set();
  Uint32 flags = SDL_OPENGL | SDL_DOUBLEBUF;
  if (fullScreen) flags |= SDL_FULLSCREEN;
  if (SDL_SetVideoMode(kWindowWidth, kWindowHeight, depth, flags) == nullptr) {
    SDL_Quit();
    return OpenResult::kNoMode;
  }
  SDL_WM_SetCaption("dezudodi!", nullptr);
  SDL_ShowCursor(0);  // the game draws its own reticule
  closeOnSignal(SIGHUP);
  closeOnSignal(SIGQUIT);
  // After SDL's own handler is in place, which would otherwise end the program first.
  XSetIOErrorHandler(displayLost);
  return OpenResult::kOpened;
}

void SdlPlatform::shutDown() {
  SDL_Quit();
}

void SdlPlatform::openGamepad() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0 || SDL_NumJoysticks() < 1) return;
  // Left open for the whole run; SDL_Quit closes it.
  if (SDL_JoystickOpen(0) != nullptr) SDL_JoystickEventState(SDL_ENABLE);
}

void SdlPlatform::whenDisplayLost(void (*lastWords)()) { g_lastWords = lastWords; }

bool SdlPlatform::pollEvent(InputEvent& event) {
  if (g_closeSignalled != 0) {
    g_closeSignalled = 0;
    event = InputEvent();
    event.type = InputEvent::kQuit;
    return true;
  }
  SDL_Event sdl;
  if (SDL_PollEvent(&sdl) == 0) return false;
  event = InputEvent();
  event.type = sdl.type;
  switch (sdl.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      event.key = sdl.key.keysym.sym;
      break;
    case SDL_MOUSEMOTION:
      event.x = sdl.motion.x;
      event.y = sdl.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      event.button = sdl.button.button;
      break;
    case SDL_ACTIVEEVENT:
      event.focus = sdl.active.state;
      event.gained = sdl.active.gain != 0;
      break;
    case SDL_JOYAXISMOTION:
      event.control = sdl.jaxis.axis;
      event.value = sdl.jaxis.value;
      break;
    case SDL_JOYHATMOTION:
      event.control = sdl.jhat.hat;
      event.value = sdl.jhat.value;
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      event.control = sdl.jbutton.button;
      break;
    default:
      break;
  }
  return true;
}

std::uint32_t SdlPlatform::ticks() {
  return SDL_GetTicks();
}
