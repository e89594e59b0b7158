#include "engine/desktop/WindowIcon.h"

#include <SDL.h>

// Generated at build time by tools/assets/make_icons.py from the game's art.
#include "WindowIconPixels.h"

void WindowIcon::set(SDL_Window* window) {
  // The pixels are bytes red, green, blue, alpha; the masks say where those bytes
  // sit in a 32-bit pixel on this machine.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
  const Uint32 red = 0xff000000, green = 0x00ff0000, blue = 0x0000ff00, alpha = 0x000000ff;
#else
  const Uint32 red = 0x000000ff, green = 0x0000ff00, blue = 0x00ff0000, alpha = 0xff000000;
#endif
  constexpr int kBitsPerPixel = 32;
  constexpr int kBytesPerRow = kWindowIconSize * 4;
  // SDL only reads the pixels here, but its surface type has no const form.
  void* pixels = const_cast<unsigned char*>(kWindowIconPixels);
  SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(pixels, kWindowIconSize, kWindowIconSize, kBitsPerPixel,
                                               kBytesPerRow, red, green, blue, alpha);
  if (icon == nullptr) return;  // a window without an icon still plays
  // SDL cuts the icon's shape from its alpha channel.
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
