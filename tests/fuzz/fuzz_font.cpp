// Feeds arbitrary bytes to the font loader as a font file, then lays out and draws
// text with whatever it accepted.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Font.h"
#include "engine/headless/RecordingGraphics.h"
#include "replay/ScratchFolder.h"

namespace {

// In a folder of its own, gone however the fuzzer ends.
std::string fontPath() {
  static ScratchFolder folder("dezudodi-fuzz-font");
  if (!folder.ok()) std::abort();
  static const std::string path = folder.path() + "/font.glf";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(fontPath().c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  RecordingGraphics graphics;
  Font font;
  font.useGraphics(&graphics);
  if (!font.load(fontPath(), 1)) {
    if (font.loaded()) __builtin_trap();  // a rejected file must leave nothing behind
    return 0;
  }
  // Every code a text can hold, and the layout sums drawText makes of them.
  std::string everyByte;
  for (int byte = 1; byte < 256; ++byte) everyByte.push_back(static_cast<char>(byte));
  const int height = font.lineHeight();
  const int width = font.textWidth(everyByte);
  font.drawRun(everyByte, 0.5f, static_cast<float>(-width), static_cast<float>(height));
  return 0;
}
