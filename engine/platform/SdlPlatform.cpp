#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/platform/WindowIcon.h"

namespace {
// Left to choose, SDL 1.2 falls back from X11 to text-terminal drivers when there
// is no display: they scribble escape codes over the terminal and cannot give an
// OpenGL window anyway. Only X11 can, so ask for it unless the user chose a driver.
void preferX11() { setenv("SDL_VIDEODRIVER", "x11", /*overwrite=*/0); }
}  // namespace

SdlPlatform::OpenResult SdlPlatform::openWindow(bool fullScreen) {
  preferX11();
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) return OpenResult::kNoVideo;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info == nullptr) return OpenResult::kNoVideo;
  const int depth = info->vfmt->BitsPerPixel;

  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  WindowIcon::set();
  Uint32 flags = SDL_OPENGL | SDL_DOUBLEBUF;
  if (fullScreen) flags |= SDL_FULLSCREEN;
  if (SDL_SetVideoMode(kWindowWidth, kWindowHeight, depth, flags) == nullptr) {
    SDL_Quit();
    return OpenResult::kNoMode;
  }
  SDL_WM_SetCaption("dezudodi!", nullptr);
  SDL_ShowCursor(0);  // the game draws its own reticule
  return OpenResult::kOpened;
}

void SdlPlatform::shutDown() { SDL_Quit(); }

bool SdlPlatform::pollEvent(InputEvent& event) {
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
    default:
      break;
  }
  return true;
}

std::uint32_t SdlPlatform::ticks() { return SDL_GetTicks(); }
