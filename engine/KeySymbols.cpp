#include "engine/KeySymbols.h"

#include "engine/Keys.h"

namespace {
struct ScanCodeKey {
  int scanCode;  // SDL 2's
  int sdl12;     // the Engine's
};

// Every key SDL 1.2 has a symbol for and SDL 2 names by scan code, but the runs
// that follow (function keys, the keypad's digits).
constexpr ScanCodeKey kNamedKeys[] = {
    {57, 301},  // caps lock
    {70, 316},  // print screen
    {71, 302},  // scroll lock
    {72, key::kPause},
    {73, 277},  // insert
    {74, 278},  // home
    {75, 280},  // page up
    {77, 279},  // end
    {78, 281},  // page down
    {79, key::kRight},
    {80, key::kLeft},
    {81, key::kDown},
    {82, key::kUp},
    {83, 300},  // num lock
    {84, 267},  // keypad divide
    {85, 268},  // keypad multiply
    {86, 269},  // keypad minus
    {87, 270},  // keypad plus
    {88, key::kKeypadEnter},
    {98, 256},   // keypad 0
    {99, 266},   // keypad period
    {101, 319},  // menu
    {102, 320},  // power
    {103, 272},  // keypad equals
    {117, 315},  // help
    {122, 322},  // undo
    {154, 317},  // system request
    {224, 306},  // left control
    {225, 304},  // left shift
    {226, key::kLeftAlt},
    {227, 311},  // left super
    {228, 305},  // right control
    {229, 303},  // right shift
    {230, key::kRightAlt},
    {231, 312},  // right super
    {257, 313},  // mode switch
};

struct Run {
  int firstScanCode;
  int firstSdl12;
  int count;
};

constexpr Run kRuns[] = {
    {58, 282, 12},  // F1 to F12
    {104, 294, 3},  // F13 to F15
    {89, 257, 9},   // keypad 1 to 9
};
}  // namespace

int KeySymbols::fromScanCode(int scanCode) {
  for (const ScanCodeKey& named : kNamedKeys)
    if (named.scanCode == scanCode) return named.sdl12;
  for (const Run& run : kRuns)
    if (scanCode >= run.firstScanCode && scanCode < run.firstScanCode + run.count)
      return run.firstSdl12 + scanCode - run.firstScanCode;
  return 0;
}

int KeySymbols::fromSdl2(int symbol, int scanCodeBit) {
  if (symbol > 0 && symbol <= kLastCharacter) return symbol;
  if ((symbol & scanCodeBit) == 0) return 0;
  return fromScanCode(symbol & ~scanCodeBit);
}
