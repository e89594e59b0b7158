#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Font.h"

// Writes font files in the game's layout, so a test can make the exact font (or the
// exact broken file) it needs.
struct FontBuilder {
  std::int32_t texWidth = 64;
  std::int32_t texHeight = 32;
  std::int32_t firstCode = 32;
  std::vector<Glyph> glyphs;  // firstCode onwards

  // A font of codes firstCode..lastCode whose glyphs are all `widthTexels` wide and
  // `heightTexels` high, each in its own made-up cell.
  static FontBuilder uniform(std::int32_t firstCode, std::int32_t lastCode, float widthTexels,
                             float heightTexels) {
    FontBuilder font;
    font.firstCode = firstCode;
    for (std::int32_t code = firstCode; code <= lastCode; ++code) font.add(widthTexels, heightTexels);
    return font;
  }

  void add(float widthTexels, float heightTexels) {
    const float w = widthTexels / texWidth;
    const float h = heightTexels / texHeight;
    const float s1 = static_cast<float>(glyphs.size() % 8) / 8;
    glyphs.push_back({w, h, s1, 1.0f, s1 + w, 1.0f - h});
  }
  Glyph& glyph(int code) { return glyphs[code - firstCode]; }
  std::int32_t lastCode() const { return firstCode + static_cast<std::int32_t>(glyphs.size()) - 1; }

  std::string bytes() const {
    std::string out;
    putInt(out, 7);  // the writer's texture name, which the reader ignores
    putInt(out, texWidth);
    putInt(out, texHeight);
    putInt(out, firstCode);
    putInt(out, lastCode());
    putInt(out, 0);  // the writer's pointer slot
    for (const Glyph& g : glyphs)
      for (float value : {g.w, g.h, g.s1, g.t1, g.s2, g.t2}) putFloat(out, value);
    for (std::int32_t i = 0; i < texWidth * texHeight; ++i) {
      out.push_back(static_cast<char>(0xff));                   // luminance
      out.push_back(static_cast<char>(i % 3 == 0 ? 0 : 0xff));  // alpha
    }
    return out;
  }

  static void putInt(std::string& out, std::int32_t value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xff));
  }
  static void putFloat(std::string& out, float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putInt(out, bits);
  }
  // Overwrites the 32-bit word at `offset` of a file image.
  static void patchInt(std::string& image, std::size_t offset, std::int32_t value) {
    std::string word;
    putInt(word, value);
    image.replace(offset, 4, word);
  }
  static void patchFloat(std::string& image, std::size_t offset, float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    patchInt(image, offset, bits);
  }

  static bool writeFile(const std::string& path, const std::string& image) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    return std::fclose(file) == 0 && written;
  }
  bool write(const std::string& path) const { return writeFile(path, bytes()); }
};
