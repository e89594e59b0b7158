#include "engine/desktop/SdlWindow.h"

#include <SDL.h>

#include <cstdio>

#include "engine/desktop/SdlPlatform.h"
#include "engine/desktop/UnmanagedFullScreen.h"

bool SdlWindow::fullScreen() const {
  SDL_Window* window = SdlPlatform::window();
  return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::setFullScreen(bool on) {
  SDL_Window* window = SdlPlatform::window();
  if (window == nullptr) return false;
  if (on == fullScreen()) return true;
  // No change of the display's mode: the picture is scaled to the display instead.
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    UnmanagedFullScreen::apply(on);
    return true;
  }
  std::fprintf(stderr, "dezudodi: full screen refused: %s\n", SDL_GetError());
  return false;
}

// SDL 2 holds the pointer without hiding it or making its motion relative, so the
// reticule stays where the pointer is.
void SdlWindow::capturePointer(bool on) {
  SDL_Window* window = SdlPlatform::window();
  if (window != nullptr) SDL_SetWindowGrab(window, on ? SDL_TRUE : SDL_FALSE);
}
