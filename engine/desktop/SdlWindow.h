#pragma once

#include "engine/Window.h"

class GlGraphics;
struct SDL_Cursor;

// The game's SDL 1.2 window: full screen and back while the game runs, and the
// pointer held inside it. Open it with SdlPlatform::openWindow first.
class SdlWindow : public Window {
 public:
  // `textures` makes its textures again should a change of mode lose them.
  explicit SdlWindow(GlGraphics& textures) : textures_(textures) {}

  bool fullScreen() const override;
  bool setFullScreen(bool on) override;
  void capturePointer(bool on) override;

 private:
  bool setMode(bool fullScreen);

  static constexpr int kBlankCursorSide = 8;  // pixels
  GlGraphics& textures_;
  // Made on the first capture and left to SDL_Quit, like the rest of SDL's state.
  SDL_Cursor* blankCursor_ = nullptr;
};
