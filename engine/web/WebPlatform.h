#pragma once

#include "engine/Keys.h"
#include "engine/Platform.h"

// The page's canvas, its events and the clock, through the browser's SDL. That SDL
// speaks SDL 2's event numbers and key symbols; they are translated here into the
// SDL 1.2 numbers the Engine reads. The browser, not a loop of ours, calls each
// frame. After SDL's events come the page's own (web_input.js): fingers on the
// picture, its on-screen controls, a hidden tab as a lost focus, and the gamepads'
// changes in the standard pad's names.
class WebPlatform : public Platform {
 public:
  // Opens the 640x480 WebGL canvas; false when the browser gives no GL context.
  static bool openCanvas();

  bool pollEvent(InputEvent& event) override;
  std::uint32_t ticks() override;

  // From now on the browser calls `frame(argument)` before each repaint, until
  // stopFrames. It returns at once: the page keeps running after the entry returns.
  static void runFrames(void (*frame)(void*), void* argument);
  static void stopFrames();
  // Tells the page's script of a turn of the session ("ended": back to the start
  // screen; "refused" with the reason: a replay this game cannot play).
  static void tellPage(const char* what, const char* detail);

  // The browser's key symbol as the SDL 1.2 one; 0 for a key the game cannot know.
  static int translateKey(int browserKey);

  static constexpr int kCanvasWidth = 640;
  static constexpr int kCanvasHeight = 480;

 private:
  bool pollSdl(InputEvent& event);
  bool pollPage(InputEvent& event);
  bool releaseHeldKey(InputEvent& event);

  // Which keys are down: a held key's repeated presses, which the browser sends and
  // SDL 1.2 does not, are dropped.
  bool keyHeld_[key::kCount] = {};
  bool releasing_ = false;  // the keyboard went elsewhere: the held keys go up
  bool polling_ = false;    // a poll has begun and not yet reported its end
};
