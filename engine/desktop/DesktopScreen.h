#pragma once

#include "engine/desktop/SdlPlatform.h"

// The desktop's window made ready to draw in: the game, the runner's window and the
// benchmarks all start their screen the same way.
class DesktopScreen {
 public:
  // Opens the window (see SdlPlatform::openWindow), then sets up the GL state of the
  // whole run.
  static SdlPlatform::OpenResult open(const SdlPlatform::WindowRequest& request);
};
