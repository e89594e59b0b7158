#pragma once

// The game's icon for the window manager's title bar and task switcher.
class WindowIcon {
 public:
  // Hands the icon to SDL. Call before the window opens: SDL 1.2 gives the window
  // manager the icon only when it creates the window.
  static void set();
};
