#pragma once

#include <deque>
#include <string>

#include "engine/Platform.h"

struct SDL_Window;

// The window, its events and the clock, through SDL 2. Its events reach the game in
// SDL 1.2's numbers, and its pointer in the pixels of the 640x480 picture however
// large the window is drawn. A hang-up or quit signal (SIGHUP, SIGQUIT) arrives as a
// close request, as SDL already turns SIGINT and SIGTERM into one.
class SdlPlatform : public Platform {
 public:
  enum class OpenResult { kOpened, kNoVideo, kNoMode };

  struct WindowRequest {
    bool fullScreen = false;     // at the display's own size, the picture scaled
    bool syncToDisplay = false;  // swaps wait for the display
    int width = kWindowWidth;    // the window's size when not full screen, pixels
    int height = kWindowHeight;
  };

  // Starts SDL's video (and its timer); false when there is no display, with SDL's
  // reason on stderr. openWindow does it too: calling it first only tells sooner
  // whether a window can open.
  static bool startVideo();
  // Starts SDL's video and opens the resizable OpenGL window captioned
  // "dezudodi!". On kNoMode SDL has been shut down again; on either failure SDL's
  // reason is on stderr.
  static OpenResult openWindow(const WindowRequest& request);
  // Starts SDL's game controllers: every pad SDL knows a mapping for, plugged in now
  // or later, comes as a standard pad (engine/StandardPad.h). The mappings are SDL's
  // own, those of the environment variable SDL_GAMECONTROLLERCONFIG, and those of
  // `mappingFile` if it exists (SDL's text format, a mapping a line); one that cannot
  // be read is passed over with a line on stderr.
  static void openGamepads(const std::string& mappingFile);
  static void shutDown();

  // The open window (null before openWindow), and its drawable's size in pixels,
  // which a high-DPI display makes larger than the window's own.
  static SDL_Window* window();
  static void drawableSize(int& width, int& height);
  // The window's size in the window system's units; false (and nothing read) while
  // it is full screen.
  static bool windowedSize(int& width, int& height);
  // The refresh rate of the display the window is on, in hertz; 0 when it says none.
  static int displayRate();
  // Shows the frame drawn.
  static void swap();

  // What must still happen when the display goes away (the X connection breaks):
  // no frame can go on, and the program ends right after `lastWords` returns.
  static void whenDisplayLost(void (*lastWords)());

  bool pollEvent(InputEvent& event) override;
  std::uint32_t ticks() override;

  static constexpr int kWindowWidth = 640;   // pixels, as the picture
  static constexpr int kWindowHeight = 480;  // pixels

 private:
  // False for an event the game has no number for.
  bool translate(const void* sdlEvent, InputEvent& event);
  void mapPointer(int x, int y, InputEvent& event) const;
  bool translatePad(const void* sdlEvent, InputEvent& event);

  // A wheel's turn comes as a press and a release of a button, as SDL 1.2 told it.
  std::deque<InputEvent> pending_;
};
