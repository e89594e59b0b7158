#pragma once

#include "engine/Window.h"

// The page's own controls for the picture: full screen is the browser's, asked for
// through the page (web_page.js), which may refuse it when no player's key or touch
// is close behind. The pointer is never held: a page cannot keep it without the
// browser's pointer lock, which would hide the player's own pointer from the page.
class WebWindow : public Window {
 public:
  bool fullScreen() const override;
  // True when the browser was asked; it says later whether it agreed.
  bool setFullScreen(bool on) override;
  void capturePointer(bool) override {}
};
