#pragma once

// The window's own controls, beside its events: full screen and holding the
// pointer. The real one is SDL's; tests use one that only remembers.
class Window {
 public:
  virtual ~Window() = default;

  virtual bool fullScreen() const = 0;
  // Switches between the window and full screen, keeping every texture; false when
  // the machine refused, and the window is then as it was.
  virtual bool setFullScreen(bool on) = 0;
  // Keeps the pointer inside the window (true) or lets it go.
  virtual void capturePointer(bool on) = 0;
};
