#pragma once

struct SDL_Window;

// The game's icon for the window manager's title bar and task switcher.
class WindowIcon {
 public:
  // Hands the icon to the window manager for `window`.
  static void set(SDL_Window* window);
};
