#include "engine/desktop/SdlWindow.h"

#include <SDL.h>

#include "engine/desktop/GlGraphics.h"
#include "engine/desktop/SdlPlatform.h"

bool SdlWindow::fullScreen() const {
  const SDL_Surface* screen = SDL_GetVideoSurface();
  return screen != nullptr && (screen->flags & SDL_FULLSCREEN) != 0;
}

bool SdlWindow::setFullScreen(bool on) {
  if (on == fullScreen()) return true;
  // Where SDL can switch in place (X11) the GL context, and every texture in it,
  // lives on.
  SDL_Surface* screen = SDL_GetVideoSurface();
  if (screen != nullptr && SDL_WM_ToggleFullScreen(screen) == 1) return true;
  // Elsewhere only a new video mode will do, and it may come with a new context.
  if (setMode(on)) return true;
  setMode(!on);
  return false;
}

bool SdlWindow::setMode(bool fullScreen) {
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info == nullptr) return false;
  Uint32 flags = SDL_OPENGL | SDL_DOUBLEBUF;
  if (fullScreen) flags |= SDL_FULLSCREEN;
  if (SDL_SetVideoMode(SdlPlatform::kWindowWidth, SdlPlatform::kWindowHeight, info->vfmt->BitsPerPixel,
                       flags) == nullptr)
    return false;
  GlGraphics::setUpState();
  textures_.restoreTextures();
  return true;
}

// SDL 1.2 turns a grab with the cursor hidden into relative motion: it warps the
// pointer back to the middle and adds up the moves. The reticule must stay where the
// pointer is, so while the pointer is held the cursor is shown, as a blank one.
void SdlWindow::capturePointer(bool on) {
  if (on) {
    if (blankCursor_ == nullptr) {
      static Uint8 noPixels[kBlankCursorSide * kBlankCursorSide / 8] = {};
      blankCursor_ = SDL_CreateCursor(noPixels, noPixels, kBlankCursorSide, kBlankCursorSide, 0, 0);
    }
    if (blankCursor_ != nullptr) {
      SDL_SetCursor(blankCursor_);
      SDL_ShowCursor(1);
    }
    SDL_WM_GrabInput(SDL_GRAB_ON);
  } else {
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    SDL_ShowCursor(0);
  }
}
