#pragma once

// The key symbols of SDL 2 (the desktop's SDL, and the browser's, which speaks SDL
// 2's numbers through an SDL 1.2 face) turned into the SDL 1.2 symbols the Engine
// reads. Both name a key with a character by that character, so those pass as they
// are; a key without one SDL 2 names by its scan code with a marker bit set (bit 30
// on the desktop, bit 10 in the browser), and one table of scan codes serves both.
class KeySymbols {
 public:
  static constexpr int kDesktopScanCodeBit = 1 << 30;
  static constexpr int kBrowserScanCodeBit = 1 << 10;

  // `symbol` as SDL 1.2 numbers it, where `scanCodeBit` marks a scan code; 0 for a
  // key the game cannot know.
  static int fromSdl2(int symbol, int scanCodeBit);
  // The SDL 1.2 symbol of the key at SDL 2's scan code; 0 when it has none.
  static int fromScanCode(int scanCode);

  // Characters below this pass as they are: SDL 1.2's symbols for them are the
  // characters themselves (Latin-1 for the keys of other alphabets).
  static constexpr int kLastCharacter = 255;
};
