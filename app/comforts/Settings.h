#pragma once

#include <string>

// What the player chose and the game remembers between sessions: full screen and the
// window's size, the levels of the music and of the effects, and whether the sound
// is off. The
// text form is a few "name value" lines under a header that marks it as ours.
class Settings {
 public:
  static constexpr int kMaxLevel = 10;  // volume steps; the top one plays as designed
  static constexpr const char* kHeader = "# dezudodi! settings";

  bool fullScreen = false;
  // The window's size when not full screen, as the player left it; 0 x 0 when none is
  // remembered. Read as written, sensible or not: windowSizeUsable() says.
  int windowWidth = 0;
  int windowHeight = 0;
  int musicLevel = kMaxLevel;
  int effectsLevel = kMaxLevel;
  bool muted = false;

  // What the sound back end plays at, 0 (silent) to 1: the level, or 0 when muted.
  float musicGain() const;
  float effectsGain() const;

  static constexpr int kSmallestWindowSide = 64;    // pixels; a remembered size below
  static constexpr int kLargestWindowSide = 16384;  // or above these is not used
  bool windowSizeRemembered() const { return windowWidth != 0 || windowHeight != 0; }
  static bool windowSizeUsable(int width, int height);

  // One step up (+1) or down (-1), held between 0 and the top.
  static int stepped(int level, int step);

  std::string format() const;
  // Reads the text of a settings file over the defaults. Lines it does not know and
  // values out of range are passed over, each setting keeping its default. False when
  // the text is not ours at all (no header, or not text): then nothing is taken, and
  // the file must not be written over. Empty text is ours and holds the defaults.
  bool parse(const std::string& text);
};
