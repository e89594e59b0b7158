#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DataPaths.h"
#include "engine/DataFiles.h"

namespace {

struct GlyphRecord {
  float w, h, s1, t1, s2, t2;
};

// The font file read back by its documented layout: six 32-bit header words,
// one record per code, then luminance-alpha texels with row t = 0 first.
class FontFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(dataPath(kFontFile), std::ios::binary);
    ASSERT_TRUE(in) << dataPath(kFontFile);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 24u);
    std::memcpy(header, bytes.data(), 24);
    texWidth = header[1];
    texHeight = header[2];
    firstCode = header[3];
    lastCode = header[4];
  }

  GlyphRecord record(int index) const {
    GlyphRecord g;
    std::memcpy(&g, bytes.data() + 24 + 24 * index, 24);
    return g;
  }
  size_t texelOffset() const { return 24 + 24 * static_cast<size_t>(lastCode - firstCode + 1); }
  const uint8_t* texel(int x, int y) const {
    return reinterpret_cast<const uint8_t*>(bytes.data()) + texelOffset() +
           (static_cast<size_t>(y) * texWidth + x) * 2;
  }

  std::vector<char> bytes;
  int32_t header[6] = {};
  int texWidth = 0, texHeight = 0, firstCode = 0, lastCode = 0;
};

bool powerOfTwo(int v) {
  return v > 0 && (v & (v - 1)) == 0;
}

TEST_F(FontFile, HeaderRecordsAndTexelsFillTheFileExactly) {
  EXPECT_TRUE(powerOfTwo(texWidth)) << "OpenGL 1.1 textures need power-of-two sizes";
  EXPECT_TRUE(powerOfTwo(texHeight));
  EXPECT_LE(firstCode, 32);
  EXPECT_GE(lastCode, 126) << "all printable codes";
  ASSERT_GE(lastCode, firstCode);
  EXPECT_EQ(bytes.size(), texelOffset() + static_cast<size_t>(texWidth) * texHeight * 2);
}

// Text placement reads the height of record number firstCode (not of code
// firstCode); it must exist and give the line height: 16 texels, 8 units at the
// half scale text is drawn at, as the HUD's 10-unit line spacing expects.
TEST_F(FontFile, LineHeightRecordIsPresentAndEightUnitsAtHalfScale) {
  ASSERT_GE(lastCode - firstCode + 1, firstCode + 1);
  GlyphRecord lineRecord = record(firstCode);
  EXPECT_FLOAT_EQ(lineRecord.h * texHeight * 0.5f, 8.0f);
}

TEST_F(FontFile, EveryPrintableGlyphIsWhiteInkInsideItsCell) {
  for (int code = 33; code <= 126; code++) {
    SCOPED_TRACE(std::string("glyph '") + static_cast<char>(code) + "'");
    GlyphRecord g = record(code - firstCode);
    EXPECT_GT(g.w, 0.0f);
    EXPECT_NEAR(g.s2 - g.s1, g.w, 1e-6);
    EXPECT_NEAR(g.t2 - g.t1, g.h, 1e-6);
    ASSERT_GE(g.s1, 0.0f);
    ASSERT_LE(g.s2, 1.0f);
    ASSERT_GE(g.t1, 0.0f);
    ASSERT_LE(g.t2, 1.0f);
    int x0 = static_cast<int>(std::lround(g.s1 * texWidth)),
        x1 = static_cast<int>(std::lround(g.s2 * texWidth));
    int y0 = static_cast<int>(std::lround(g.t1 * texHeight)),
        y1 = static_cast<int>(std::lround(g.t2 * texHeight));
    int ink = 0, greyInk = 0;
    for (int y = y0; y < y1; y++) {
      for (int x = x0; x < x1; x++) {
        const uint8_t* t = texel(x, y);
        if (t[1] > 0) {
          ink++;
          greyInk += t[0] != 255;
        }
      }
    }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(greyInk, 0) << "glyphs are white so the colour passes tint them";
  }
}

}  // namespace
