// The bitmap font: its loader on good and hostile files, and text placement.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

#include "FontBuilder.h"
#include "ScratchDir.h"
#include "TestWorld.h"

using Quad = RecordingGraphics::Quad;

namespace {

// Codes 32..90, glyphs 8 x 12 texels on a 64 x 32 texture, drawn 4 x 6 at half
// scale; a narrow space, a thin 'I', a fractional 'J', and a tall '@' (record number
// 32, the one that sets the line height).
FontBuilder craftedFont() {
  // Every glyph starts as an 8 x 12 texel cell; the lines below change four records, with sizes
  // given as fractions of the 64 x 32 texture.
  FontBuilder font = FontBuilder::uniform(32, 90, 8, 12);
  // A 2-texel space draws 1 unit wide at half scale, so in "A B" the B starts 6 + 1 units after
  // the space begins.
  font.glyph(' ').w = 2.0f / 64;
  font.glyph('I').w = 4.0f / 64;
  // Three of these 5.5-texel glyphs make 16.5 full-scale units, which is what the truncation cases
  // in the alignment test rest on.
  font.glyph('J').w = 5.5f / 64;
  font.glyph('@').h = 18.0f / 32;
  return font;
}

// A world whose Engine found `font` as "dbd8.glf" in its working directory.
class TextTest : public ::testing::Test {
 protected:
  // The font file is written before the TestWorld is built, because building the world is what
  // loads "dbd8.glf" into g_font, as TextWithoutFont shows.
  void start(const FontBuilder& font) {
    ASSERT_TRUE(font.write("dbd8.glf"));
    world = std::make_unique<TestWorld>();
    ASSERT_TRUE(g_font.loaded());
  }
  // Every test starts with the crafted font; a test that needs another font calls start again.
  void SetUp() override { start(craftedFont()); }

  void draw(const std::string& text, int x, int y, TextAlign align, float alpha = 1.0f) {
    // Dropping earlier recordings leaves quads holding only this call's output.
    world->graphics.clearDrawn();
    world->engine.drawText(text, x, y, align, alpha);
  }
  // The quads of the final, white pass: the text itself.
  std::vector<Quad> fill() const {
    std::vector<Quad> white;
    // Outline passes are black and the fill is white, so the red channel alone tells them apart.
    for (const Quad& quad : world->graphics.quads)
      if (quad.color[0] == 1.0f) white.push_back(quad);
    return white;
  }
  std::vector<float> glyphLefts() const {
    std::vector<float> lefts;
    // corners[0] is a glyph's top-left corner, so these are the glyphs' left edges in drawing
    // order.
    for (const Quad& quad : fill()) lefts.push_back(quad.corners[0].x);
    return lefts;
  }

  ScratchDir scratch;
  std::unique_ptr<TestWorld> world;
};

TEST_F(TextTest, AlignmentPlacesTheLineWithTruncationsTowardZero) {
  struct Case {
    const char* text;
    int x, y;
    TextAlign align;
    float left, top;  // corner of the first glyph
  };
  // Line height H = 18: Left and Right put the top at y + 9, Centre at y + 4.5 truncated.
  const Case cases[] = {
      {"AB", 100, 50, TextAlign::Left, 100, 59},
      {"AB", 100, 50, TextAlign::Centre, 96, 54},  // width 16
      {"AB", 100, 50, TextAlign::Right, 92, 59},
      {"JJJ", 100, 50, TextAlign::Right, 92, 59},  // width 16.5 truncated to 16 first
      {"JJJ", 100, 50, TextAlign::Centre, 96, 54},
      {"IJ", 0, 0, TextAlign::Centre, -2, 4},     // 0 - 9 / 4 = -2.25
      {"AI", 0, -10, TextAlign::Centre, -3, -5},  // -10 + 4.5 = -5.5
      {"I", 1, -20, TextAlign::Right, -1, -11},
      {"A B", 100, 50, TextAlign::Right, 85, 59},  // 8 + (12 + 2) + 8 = 30
  };
  // For "JJJ" at Right: 3 x 5.5 = 16.5 full-scale units, cut to 16 and halved to 8, so the first
  // glyph starts at 100 - 8 = 92; Centre moves it by a quarter of that, to 96.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" align " << static_cast<int>(c.align));
    draw(c.text, c.x, c.y, c.align);
    const std::vector<Quad> white = fill();
    ASSERT_FALSE(white.empty());
    EXPECT_EQ(white[0].corners[0].x, c.left);
    EXPECT_EQ(white[0].corners[0].y, c.top);
  }
}

TEST_F(TextTest, GlyphQuadHangsDownFromTheCornerWithItsCell) {
  draw("A", 10, 20, TextAlign::Left);  // corner (10, 29)
  const std::vector<Quad> white = fill();
  ASSERT_EQ(white.size(), 1u);
  // The crafted font starts at code 32, so 'A' is at index 'A' - 32.
  const Glyph& a = g_font.glyphs['A' - 32];
  // The corners run top-left, bottom-left, bottom-right, top-right; the 8 x 12 cell at half scale
  // reaches 4 to the right and 6 down from (10, 29).
  const float expected[4][4] = {
      {a.s1, a.t1, 10, 29}, {a.s1, a.t2, 10, 23}, {a.s2, a.t2, 14, 23}, {a.s2, a.t1, 14, 29}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(white[0].corners[i].s, expected[i][0]);
    EXPECT_EQ(white[0].corners[i].t, expected[i][1]);
    EXPECT_EQ(white[0].corners[i].x, expected[i][2]);
    EXPECT_EQ(white[0].corners[i].y, expected[i][3]);
  }
}

TEST_F(TextTest, SpacesAdvanceSixAndStrangeCodesAreSkippedInPlace) {
  struct Case {
    const char* text;
    std::vector<float> lefts;
  };
  // Each case starts at x 100, and 'A' is 4 units wide, so a skipped code shows up as B at 104,
  // exactly where it would be with nothing in between.
  const Case cases[] = {
      {"AB", {100, 104}},
      {"A B", {100, 110, 111}},  // 6 units on, then the in-range space's own glyph
      {"A\xc8"
       "B",
       {100, 104}},         // a byte above 127 is a negative code
      {"A~B", {100, 104}},  // above the last code
      {"A\x1f"
       "B",
       {100, 104}},  // below the first code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    draw(c.text, 100, 50, TextAlign::Left);
    EXPECT_EQ(glyphLefts(), c.lefts);
  }
}

TEST_F(TextTest, SpaceOutsideTheRangeStillAdvancesAndCountsInTheWidth) {
  // This font starts at code 33 and has no record for the space, so the space advances 6 drawn
  // units but draws no glyph, which puts B at 110 rather than 111.
  start(FontBuilder::uniform(33, 90, 8, 12));
  draw("A B", 100, 50, TextAlign::Left);
  EXPECT_EQ(glyphLefts(), (std::vector<float>{100, 110}));

  // 12 full-scale units per space: "  A" is 32 wide, so it starts at 100 - 8.
  draw("  A", 100, 50, TextAlign::Centre);
  // The line starts at 92, and two spaces of 6 drawn units each bring A to 104.
  EXPECT_EQ(glyphLefts(), (std::vector<float>{104}));

  // A line of spaces with no record has width but makes no quad.
  draw("   ", 100, 50, TextAlign::Centre);
  EXPECT_TRUE(world->graphics.quads.empty());
}

TEST_F(TextTest, OutlineIsFourBlackPassesAtAlphaSquaredThenTheFill) {
  // At alpha 0.5 the four black passes each use 0.5 x 0.5 = 0.25, and the white fill uses 0.5.
  draw("AB", 100, 50, TextAlign::Left, 0.5f);
  const std::vector<Quad>& quads = world->graphics.quads;
  // Five passes of two glyphs make 10 quads, with one batch per pass.
  ASSERT_EQ(quads.size(), 10u);
  EXPECT_EQ(world->graphics.batches, 5);
  // The black passes are shifted one unit along each axis from the fill's corner (100, 59), and
  // the fill comes last, on top of them.
  const float corners[5][2] = {{99, 59}, {101, 59}, {100, 58}, {100, 60}, {100, 59}};
  for (int pass = 0; pass < 5; ++pass) {
    SCOPED_TRACE(pass);
    const Quad& first = quads[pass * 2];
    const bool white = pass == 4;
    EXPECT_EQ(first.corners[0].x, corners[pass][0]);
    EXPECT_EQ(first.corners[0].y, corners[pass][1]);
    EXPECT_EQ(first.color[0], white ? 1.0f : 0.0f);
    EXPECT_EQ(first.color[3], white ? 0.5f : 0.25f);
    EXPECT_EQ(first.blend, Graphics::Blend::kAlpha);
    EXPECT_EQ(first.texture, 1u);
  }
}

TEST_F(TextTest, EmptyTextDrawsNothingButLeavesTheFillState) {
  // Blending is turned off first, so the check below shows that drawText switched alpha blending
  // on even though no glyph was drawn.
  world->graphics.setBlend(Graphics::Blend::kOff);
  draw("", 10, 10, TextAlign::Centre, 0.7f);
  EXPECT_TRUE(world->graphics.quads.empty());
  EXPECT_EQ(world->graphics.color[0], 1.0f);
  EXPECT_EQ(world->graphics.color[3], 0.7f);
  EXPECT_EQ(world->graphics.blend, Graphics::Blend::kAlpha);
  // The call is still recorded as text, alignment included, although it made no quads.
  ASSERT_EQ(world->graphics.texts.size(), 1u);
  EXPECT_EQ(world->graphics.texts[0].align, TextAlign::Centre);
}

TEST_F(TextTest, FontTooSmallForItsHeightRecordUsesTheFirstRecord) {
  // Codes 65..70 hold 6 records, far fewer than record number 65.
  FontBuilder font = FontBuilder::uniform(65, 70, 8, 12);
  font.glyph('A').h = 10.0f / 32;
  start(font);
  draw("B", 0, 50, TextAlign::Left);
  ASSERT_EQ(fill().size(), 1u);
  EXPECT_EQ(fill()[0].corners[0].y, 55);
}

TEST(TextWithoutFont, IsNotedButNotDrawn) {
  // With no font file in the working directory, drawText records the text but makes no quad and
  // starts no batch.
  ScratchDir scratch;  // no "dbd8.glf" here
  TestWorld world;
  EXPECT_FALSE(g_font.loaded());
  world.engine.drawText("SCORE", 10, 10, TextAlign::Right, 1.0f);
  ASSERT_EQ(world.graphics.texts.size(), 1u);
  EXPECT_EQ(world.graphics.texts[0].text, "SCORE");
  EXPECT_TRUE(world.graphics.quads.empty());
  EXPECT_EQ(world.graphics.batches, 0);
}

class FontLoaderTest : public ::testing::Test {
 protected:
  // The Font uploads and draws into this recorder, so the loader is tested without a TestWorld.
  FontLoaderTest() { font.useGraphics(&graphics); }
  ScratchDir scratch;
  RecordingGraphics graphics;
  Font font;
};

TEST_F(FontLoaderTest, GoodFileBecomesTheTextureUnderTheGivenName) {
  std::string image = craftedFont().bytes();
  image += "trailing bytes are ignored";
  ASSERT_TRUE(FontBuilder::writeFile("font.glf", image));
  ASSERT_TRUE(font.load("font.glf", 1));
  // The name passed to load becomes both the font's texture and the name the texture is uploaded
  // under.
  EXPECT_EQ(font.texture, 1);
  EXPECT_EQ(font.firstCode, 32);
  EXPECT_EQ(font.lastCode, 90);
  // Codes 32 to 90 inclusive are 59 records.
  EXPECT_EQ(font.glyphs.size(), 59u);
  EXPECT_EQ(graphics.uploadedName, 1u);
  EXPECT_EQ(graphics.uploadedWidth, 64);
  EXPECT_EQ(graphics.uploadedHeight, 32);
  // The '@' record's height is 18/32 of the 32-texel texture, which gives 18.
  EXPECT_EQ(font.lineHeight(), 18);
}

TEST_F(FontLoaderTest, BadFilesAreRejectedAndLeaveTheFontEmpty) {
  const std::string good = craftedFont().bytes();  // 59 records, texels from byte 1440
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  using Edit = std::function<void(std::string&)>;
  struct Case {
    const char* name;
    Edit edit;
  };
  const Case cases[] = {
      {"empty file", [](std::string& f) { f.clear(); }},
      {"header cut short", [](std::string& f) { f.resize(20); }},
      {"reversed range",
       [](std::string& f) {
         // Header ints sit at byte 4 (texture width), 8 (texture height), 12 (first code) and 16
         // (last code); a first code above the last must be refused.
         FontBuilder::patchInt(f, 12, 90);
         FontBuilder::patchInt(f, 16, 32);
       }},
      {"range past the records the file holds", [](std::string& f) { FontBuilder::patchInt(f, 16, 300); }},
      {"whole int range",
       [](std::string& f) {
         // Here last - first + 1 does not fit in 32 bits, and the load must still fail.
         FontBuilder::patchInt(f, 12, std::numeric_limits<std::int32_t>::min());
         FontBuilder::patchInt(f, 16, std::numeric_limits<std::int32_t>::max());
       }},
      {"zero width", [](std::string& f) { FontBuilder::patchInt(f, 4, 0); }},
      {"negative height", [](std::string& f) { FontBuilder::patchInt(f, 8, -32); }},
      {"huge texture", [](std::string& f) { FontBuilder::patchInt(f, 4, 1 << 30); }},
      {"texture past the limit", [](std::string& f) { FontBuilder::patchInt(f, 8, 4097); }},
      {"records cut short", [](std::string& f) { f.resize(24 + 10 * 24 + 3); }},
      {"width not a number", [nan](std::string& f) { FontBuilder::patchFloat(f, 24, nan); }},
      {"infinite height",
       [infinity](std::string& f) { FontBuilder::patchFloat(f, 24 + 5 * 24 + 4, infinity); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(FontBuilder::writeFile("good.glf", good));
    // Loading the good file first shows that a failed load also empties a font that held glyphs;
    // uploadedName is reset so that any new upload shows up.
    ASSERT_TRUE(font.load("good.glf", 1));
    graphics.uploadedName = 0;

    std::string bad = good;
    c.edit(bad);
    ASSERT_TRUE(FontBuilder::writeFile("bad.glf", bad));
    // Name 5 differs from the good load's 1, so an upload during the bad load would show.
    EXPECT_FALSE(font.load("bad.glf", 5));
    EXPECT_FALSE(font.problem().empty());
    EXPECT_FALSE(font.loaded());
    EXPECT_EQ(graphics.uploadedName, 0u);
    EXPECT_EQ(font.lineHeight(), 0);
    graphics.clearDrawn();
    // An emptied font must measure 0 and draw nothing instead of using the glyphs it held before.
    font.drawRun("AB @", 0.5f, 0, 0);
    EXPECT_TRUE(graphics.quads.empty());
  }
}

// What a font may hold that draws, if oddly: codes past a byte (never typed, but
// the records are there), cells outside the texture, a negative first code, and
// texels missing at the end, which are transparent black.
TEST_F(FontLoaderTest, OddButDrawableFontsAreAccepted) {
  const std::string good = craftedFont().bytes();  // 59 records, texels from byte 1440
  using Edit = std::function<void(std::string&)>;
  struct Case {
    const char* name;
    Edit edit;
    std::size_t zeroTexelBytes;  // at the end of the texture
  };
  const Case cases[] = {
      {"last code past a byte",
       [](std::string& f) { f = FontBuilder::uniform(32, 300, 6.0f, 18.0f).bytes(); }, 0},
      {"cell wider than the texture", [](std::string& f) { FontBuilder::patchFloat(f, 24, 40.0f); }, 0},
      {"corner off the texture", [](std::string& f) { FontBuilder::patchFloat(f, 24 + 8, -3.0f); }, 0},
      {"huge but finite sizes",
       [](std::string& f) {
         FontBuilder::patchFloat(f, 24 + 1 * 24, 3.0e38f);        // the width of '!'
         FontBuilder::patchFloat(f, 24 + 32 * 24 + 4, -3.0e38f);  // the line height's record
       },
       0},
      {"negative first code",
       [](std::string& f) {
         // The range -5..53 is still 59 codes, so the records in the file still match.
         FontBuilder::patchInt(f, 12, -5);
         FontBuilder::patchInt(f, 16, 53);  // still 59 records
       },
       0},
      {"texels one byte short", [](std::string& f) { f.pop_back(); }, 1},
      {"texels a few bytes short", [](std::string& f) { f.resize(f.size() - 7); }, 7},
      {"no texels at all", [](std::string& f) { f.resize(24 + 59 * 24); }, 64 * 32 * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string odd = good;
    c.edit(odd);
    ASSERT_TRUE(FontBuilder::writeFile("odd.glf", odd));
    graphics.uploadedTexels.clear();
    ASSERT_TRUE(font.load("odd.glf", 3)) << font.problem();
    EXPECT_EQ(graphics.uploadedName, 3u);
    const std::vector<unsigned char>& texels = graphics.uploadedTexels;
    // However short the file, the upload is the full texture of width x height x 2 bytes, 64 x 32
    // x 2 = 4096 here.
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(font.texWidth) * font.texHeight * 2);
    const std::size_t kept = texels.size() - c.zeroTexelBytes;
    EXPECT_TRUE(std::all_of(texels.begin() + static_cast<long>(kept), texels.end(),
                            [](unsigned char b) { return b == 0; }));
    if (kept > 0) {
      EXPECT_EQ(texels[0], 0xff) << "the texels the file holds are kept";
    }
    // Layout and drawing stay defined whatever the values.
    const int width = font.textWidth("!# @");
    const int height = font.lineHeight();
    EXPECT_LE(std::abs(width), 1000000000);
    EXPECT_LE(std::abs(height), 1000000000);
    graphics.clearDrawn();
    font.drawRun("!#", 0.5f, 0, 0);
    // '!' and '#' are inside every case's code range, so each draws exactly one quad.
    EXPECT_EQ(graphics.quads.size(), 2u);
  }
}

TEST_F(FontLoaderTest, MissingFileOrDirectoryLeavesTheFontEmpty) {
  struct Case {
    const char* path;
    const char* problem;
  };
  // A missing file reports the system's error text; a directory is refused with the loader's own
  // message.
  for (const Case c :
       {Case{"absent.glf", "No such file or directory"}, Case{".", "not a regular file"}}) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(font.load(c.path, 1));
    EXPECT_EQ(font.problem(), c.problem);
    EXPECT_FALSE(font.loaded());
    // A font that never loaded has texture -1.
    EXPECT_EQ(font.texture, -1);
  }
}

}  // namespace
