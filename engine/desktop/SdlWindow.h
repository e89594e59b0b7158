#pragma once

#include "engine/Window.h"

// The game's SDL 2 window: full screen at the display's own size and back while the
// game runs (the GL context, and every texture in it, lives on), and the pointer held
// inside it. Open it with SdlPlatform::openWindow first.
class SdlWindow : public Window {
 public:
  bool fullScreen() const override;
  bool setFullScreen(bool on) override;
  void capturePointer(bool on) override;
};
