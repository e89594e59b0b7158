#include "engine/desktop/DesktopScreen.h"

#include "engine/desktop/GlGraphics.h"

SdlPlatform::OpenResult DesktopScreen::open(bool fullScreen, bool syncToDisplay) {
  const SdlPlatform::OpenResult result = SdlPlatform::openWindow(fullScreen, syncToDisplay);
  if (result != SdlPlatform::OpenResult::kOpened) return result;
  GlGraphics::setUpState();
  GlGraphics::setUpImageLoader();
  return result;
}
