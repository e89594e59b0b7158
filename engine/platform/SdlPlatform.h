#pragma once

#include "engine/Platform.h"

// The window, its events and the clock, through SDL 1.2.
class SdlPlatform : public Platform {
 public:
  enum class OpenResult { kOpened, kNoVideo, kNoMode };

  // Starts SDL's video and opens the 640x480 OpenGL window captioned "dezudodi!",
  // full screen when asked. On kNoMode SDL has been shut down again.
  static OpenResult openWindow(bool fullScreen);
  static void shutDown();

  bool pollEvent(InputEvent& event) override;
  std::uint32_t ticks() override;

  static constexpr int kWindowWidth = 640;
  static constexpr int kWindowHeight = 480;
};
