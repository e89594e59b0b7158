/* Another program's window, to take the keyboard from the game: opens a small
 * window at the given place, prints its id, and keeps it until standard input ends.
 * Usage: other_window <x> <y> <width> <height> */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: other_window <x> <y> <width> <height>\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "other_window: no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), atoi(argv[1]), atoi(argv[2]),
                                      (unsigned)atoi(argv[3]), (unsigned)atoi(argv[4]), 0,
                                      BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "other window");
  XSelectInput(display, window, StructureNotifyMask);
  XMapRaised(display, window);
  for (;;) { /* wait until it is on screen */
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  printf("%lu\n", (unsigned long)window);
  fflush(stdout);
  char buffer[64];
  while (read(0, buffer, sizeof buffer) > 0) {
  }
  XCloseDisplay(display);
  return 0;
}
