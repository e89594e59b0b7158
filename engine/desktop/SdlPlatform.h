#pragma once

#include "engine/Platform.h"

// The window, its events and the clock, through SDL 1.2. A hang-up or quit signal
// (SIGHUP, SIGQUIT) arrives as a close request, as SDL already turns SIGINT and
// SIGTERM into one.
class SdlPlatform : public Platform {
 public:
  enum class OpenResult { kOpened, kNoVideo, kNoMode };

  // Starts SDL's video (and its timer); false when there is no display. openWindow
  // does it too: calling it first only tells sooner whether a window can open.
  static bool startVideo();
  // Starts SDL's video and opens the 640x480 OpenGL window captioned "dezudodi!",
  // full screen when asked; with `syncToDisplay`, asks for buffer swaps that wait for
  // the display. On kNoMode SDL has been shut down again.
  static OpenResult openWindow(bool fullScreen, bool syncToDisplay = false);
  // Opens the first gamepad, if one is plugged in, so its events come with the rest.
  static void openGamepad();
  static void shutDown();

  // What must still happen when the display goes away (the X connection breaks):
  // no frame can go on, and the program ends right after `lastWords` returns.
  static void whenDisplayLost(void (*lastWords)());

  bool pollEvent(InputEvent& event) override;
  std::uint32_t ticks() override;

  static constexpr int kWindowWidth = 640;
  static constexpr int kWindowHeight = 480;
};
