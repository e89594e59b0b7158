#pragma once

// With no window manager on the display (a bare X server, a kiosk), nobody acts on
// SDL's request for full screen: the game's window is then laid over the display, and
// put back where it was, by the game itself. Where a window manager runs, this does
// nothing.
class UnmanagedFullScreen {
 public:
  // After every change to or from full screen, the first one included.
  static void apply(bool fullScreen);

 private:
  struct Place {
    int x, y, w, h;
  };
  static Place windowed_;  // where the window was before it covered the display
};
