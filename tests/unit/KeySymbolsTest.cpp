// SDL 2's key symbols, from the desktop and from the browser, reach the game as the
// SDL 1.2 symbols it reads.

#include <gtest/gtest.h>

#include "engine/KeySymbols.h"
#include "engine/Keys.h"

namespace {

TEST(KeySymbols, EachKeyTheGameReadsArrivesAsItsOldSymbolFromEitherBackEnd) {
  struct Case {
    const char* what;
    int scanCode;  // SDL 2's, for a key named by scan code; 0 for a character
    int character;
    int expected;
  };
  const Case cases[] = {
      {"a letter", 0, 'a', key::kA},
      {"Return", 0, '\r', key::kReturn},
      {"Escape", 0, 27, key::kEscape},
      {"Backspace", 0, 8, key::kBackspace},
      {"Delete", 0, 127, key::kDelete},
      {"space", 0, ' ', key::kSpace},
      {"a Latin-1 letter", 0, 0xe9, 0xe9},
      {"up", 82, 0, key::kUp},
      {"down", 81, 0, key::kDown},
      {"left", 80, 0, key::kLeft},
      {"right", 79, 0, key::kRight},
      {"Pause", 72, 0, key::kPause},
      {"the keypad's Enter", 88, 0, key::kKeypadEnter},
      {"left Alt", 226, 0, key::kLeftAlt},
      {"right Alt", 230, 0, key::kRightAlt},
      {"F1, first of its run", 58, 0, 282},
      {"F4", 61, 0, key::kF4},
      {"F11", 68, 0, key::kF11},
      {"F12, last of its run", 69, 0, 293},
      {"keypad 1", 89, 0, 257},
      {"keypad 9", 97, 0, 265},
      {"keypad 0", 98, 0, 256},
      {"a key SDL 1.2 had no symbol for", 200, 0, 0},
  };
  for (const Case& c : cases) {
    for (const int bit : {KeySymbols::kDesktopScanCodeBit, KeySymbols::kBrowserScanCodeBit}) {
      const int symbol = c.scanCode != 0 ? (c.scanCode | bit) : c.character;
      EXPECT_EQ(KeySymbols::fromSdl2(symbol, bit), c.expected) << c.what << " with marker " << bit;
    }
  }
}

TEST(KeySymbols, SymbolsOutsideWhatTheGameKnowsAreDropped) {
  // A character beyond Latin-1 would otherwise land on SDL 1.2's keypad and arrows.
  EXPECT_EQ(KeySymbols::fromSdl2(0x142, KeySymbols::kDesktopScanCodeBit), 0);
  EXPECT_EQ(KeySymbols::fromSdl2(key::kUp, KeySymbols::kDesktopScanCodeBit), 0);
  EXPECT_EQ(KeySymbols::fromSdl2(0, KeySymbols::kDesktopScanCodeBit), 0);
  // The other back end's marker is no scan code here.
  EXPECT_EQ(KeySymbols::fromSdl2(KeySymbols::kBrowserScanCodeBit | 82, KeySymbols::kDesktopScanCodeBit), 0);
}

}  // namespace
