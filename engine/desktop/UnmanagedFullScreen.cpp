#include "engine/desktop/UnmanagedFullScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "engine/desktop/SdlPlatform.h"

UnmanagedFullScreen::Place UnmanagedFullScreen::windowed_;

namespace {
// A window manager that follows the common desktop conventions names its own window
// on the root window; that is what SDL's full screen asks of.
bool windowManaged(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const int read = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                      &type, &format, &items, &left, &data);
  const bool found = read == Success && type == XA_WINDOW && items == 1;
  if (data != nullptr) XFree(data);
  return found;
}
}  // namespace

void UnmanagedFullScreen::apply(bool fullScreen) {
  SDL_Window* window = SdlPlatform::window();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const ::Window xWindow = info.info.x11.window;
  if (windowManaged(display)) return;
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
  if (fullScreen) {
    // With nobody to move it, the window's parent is the root: its place is on screen.
    ::Window root = None;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(display, xWindow, &root, &x, &y, &width, &height, &border, &depth) != 0 &&
        (static_cast<int>(width) != bounds.w || static_cast<int>(height) != bounds.h))
      windowed_ = {x, y, static_cast<int>(width), static_cast<int>(height)};
    XMoveResizeWindow(display, xWindow, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
  } else if (windowed_.w > 0) {
    XMoveResizeWindow(display, xWindow, windowed_.x, windowed_.y, static_cast<unsigned>(windowed_.w),
                      static_cast<unsigned>(windowed_.h));
  }
  XFlush(display);
}
