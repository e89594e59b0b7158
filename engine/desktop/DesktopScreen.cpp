/*
 * Opens the window through SdlPlatform and sets the GL state only when the window opened; any
 * other result goes back untouched.
 */
#include "engine/desktop/DesktopScreen.h"

#include "engine/desktop/GlGraphics.h"

SdlPlatform::OpenResult DesktopScreen::open(const SdlPlatform::WindowRequest& request) {
  const SdlPlatform::OpenResult result = SdlPlatform::openWindow(request);
  if (result != SdlPlatform::OpenResult::kOpened) return result;
  GlGraphics::setUpState();
  return result;
}
