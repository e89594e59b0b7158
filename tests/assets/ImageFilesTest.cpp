#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "DataPaths.h"
#include "engine/DataFiles.h"
#include "engine/image/StbImage.h"

namespace {

// A TGA file's header fields the checks read: bytes per pixel, and whether its rows
// are stored from the top (descriptor bit 5) or, as OpenGL takes them, the bottom.
constexpr int kTgaHeaderBytes = 18;
constexpr int kTgaDepthByte = 16;
constexpr int kTgaDescriptorByte = 17;
constexpr unsigned char kTgaTopFirst = 0x20;

// An image as the game's loader hands it over (RGBA bytes, the bottom row first),
// with how the file itself stores it.
struct LoadedImage {
  bool ok = false;
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;
  bool storedTopFirst = false;
  std::vector<uint8_t> rgba;

  // The picture's row counted from its top.
  const uint8_t* pixelFromTop(int x, int rowFromTop) const {
    const int row = height - 1 - rowFromTop;
    return &rgba[(static_cast<size_t>(row) * width + x) * 4];
  }
};

class Images : public ::testing::Test {
 protected:
  LoadedImage load(const std::string& path) {
    LoadedImage image;
    const StbImage decoded(path);
    std::ifstream file(path, std::ios::binary);
    unsigned char header[kTgaHeaderBytes] = {};
    if (!decoded.loaded() || !file.read(reinterpret_cast<char*>(header), kTgaHeaderBytes)) return image;
    image.ok = true;
    image.width = decoded.width();
    image.height = decoded.height();
    image.bytesPerPixel = header[kTgaDepthByte] / 8;
    image.storedTopFirst = (header[kTgaDescriptorByte] & kTgaTopFirst) != 0;
    image.rgba.assign(decoded.pixels(), decoded.pixels() + static_cast<size_t>(image.width) * image.height * 4);
    return image;
  }
};

bool sameColour(const uint8_t* p, uint8_t r, uint8_t g, uint8_t b) {
  return p[0] == r && p[1] == g && p[2] == b;
}

TEST_F(Images, ImageToolWritesPicturesUprightAndUnmirrored) {
  LoadedImage image = load(fixturePath("orientation.tga"));
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(image.width, 6);
  ASSERT_EQ(image.height, 4);
  // The game's texture coordinates put row 0 at the bottom: the file itself must
  // be stored bottom row first, so even a loader that ignores the origin flag
  // uploads it upright.
  EXPECT_FALSE(image.storedTopFirst);
  for (int x = 0; x < 6; x++) {
    EXPECT_TRUE(sameColour(image.pixelFromTop(x, 0), 255, 0, 0)) << "top row, x " << x;
    EXPECT_TRUE(sameColour(image.pixelFromTop(x, 3), 0, 0, 255)) << "bottom row, x " << x;
  }
  EXPECT_TRUE(sameColour(image.pixelFromTop(0, 1), 0, 255, 0)) << "left column";
  EXPECT_TRUE(sameColour(image.pixelFromTop(5, 1), 255, 255, 255));
  EXPECT_EQ(image.pixelFromTop(5, 1)[3], 0x80) << "alpha survives";
}

TEST_F(Images, EverySpriteLoadsWithItsTableSizeAndAlpha) {
  for (int id = 1; id <= kSpriteCount; id++) {
    const SpriteFile& row = kSpriteFiles[id];
    SCOPED_TRACE(row.path);
    LoadedImage image = load(dataPath(row.path));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.width, row.width);
    EXPECT_EQ(image.height, row.height);
    EXPECT_EQ(image.bytesPerPixel, 4);
    EXPECT_FALSE(image.storedTopFirst);

    int seeThrough = 0, invisible = 0;
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
      seeThrough += image.rgba[i] < 255;
      invisible += image.rgba[i] == 0;
    }
    if (row.blend == 0) {
      EXPECT_EQ(seeThrough, 0) << "an opaque sprite must not show holes";
    } else {
      EXPECT_GT(seeThrough, 0) << "a blended sprite needs a see-through surround";
      EXPECT_LT(invisible, row.width * row.height) << "a blended sprite must show something";
    }
  }
}

// People stand on their feet: the game draws them 8 units above their position,
// so the bottom row of every standing image must carry the feet.
TEST_F(Images, StandingPeopleHaveTheirFeetOnTheBottomRow) {
  const int families[] = {sprite::kPlayerFamily, sprite::kCivvieFamily, sprite::kKrasnykFamily};
  for (int base : families) {
    for (int offset : {0, 1, 2, 3}) {
      const SpriteFile& row = kSpriteFiles[base + offset];
      SCOPED_TRACE(row.path);
      LoadedImage image = load(dataPath(row.path));
      ASSERT_TRUE(image.ok);
      int feet = 0, aboveHead = 0;
      for (int x = 0; x < image.width; x++) {
        feet += image.pixelFromTop(x, image.height - 1)[3] == 255;
        aboveHead += image.pixelFromTop(x, 0)[3] != 0;
      }
      EXPECT_GE(feet, 4);
      EXPECT_EQ(aboveHead, 0);
    }
  }
}

// Ground tiles repeat edge to edge: across the wrap from the last columns to the
// first (and the last rows to the first) the colour must change no more than it
// does anywhere inside the tile. Means over short runs of pixels look past the
// dithering and the single blades of grass to the shading a seam would break.
TEST_F(Images, GroundTilesHaveNoSeam) {
  constexpr int kRun = 4;  // pixels averaged on each side of a boundary
  for (int id : {sprite::kGrass, sprite::kSand}) {
    SCOPED_TRACE(kSpriteFiles[id].path);
    LoadedImage image = load(dataPath(kSpriteFiles[id].path));
    ASSERT_TRUE(image.ok);
    int w = image.width, h = image.height;
    // Summed colour of kRun pixels from (x, y) along x (or along y), wrapping.
    auto run = [&](int x, int y, bool alongX, int channel) {
      int sum = 0;
      for (int i = 0; i < kRun; i++) {
        sum += alongX ? image.pixelFromTop((x + i) % w, y)[channel]
                      : image.pixelFromTop(x, (y + i) % h)[channel];
      }
      return sum;
    };
    auto boundaryStep = [&](int line, int at, bool alongX) {
      int step = 0;
      for (int c = 0; c < 3; c++) {
        step += alongX ? std::abs(run(at - kRun + w, line, true, c) - run(at, line, true, c))
                       : std::abs(run(line, at - kRun + h, false, c) - run(line, at, false, c));
      }
      return step;
    };
    for (bool alongX : {true, false}) {
      SCOPED_TRACE(alongX ? "left and right edges" : "top and bottom edges");
      int size = alongX ? w : h, lines = alongX ? h : w;
      double inside = 0, seam = 0;
      for (int line = 0; line < lines; line++) {
        for (int at = kRun; at <= size - kRun; at++) inside += boundaryStep(line, at, alongX);
        seam += boundaryStep(line, 0, alongX);
      }
      inside /= static_cast<double>(lines) * (size - 2 * kRun + 1);
      seam /= lines;
      EXPECT_LT(seam, inside * 1.15);
    }
  }
}

// Relative luminance (0 black to 1 white) of an sRGB pixel, as the WCAG
// contrast ratio defines it.
double luminance(const uint8_t* p) {
  auto linear = [](uint8_t c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

double contrastRatio(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool opaque(const LoadedImage& image, int x, int rowFromTop) {
  if (x < 0 || x >= image.width || rowFromTop < 0 || rowFromTop >= image.height) return false;
  return image.pixelFromTop(x, rowFromTop)[3] >= 128;
}

// An icon reads on a ground when its rim (the opaque pixels at most two steps,
// counted along rows and columns, from a see-through one) differs from the
// ground's mean luminance by a contrast ratio of at least 3:1, the least WCAG
// asks of graphical objects. At a glance the rim's pixels blend, so their mean
// luminance is what is compared: a thin dark line around a pale body averages
// out to pale and is lost on sand.
constexpr double kIconRimContrast = 3.0;
constexpr int kIconRimWidth = 2;       // pixels
constexpr int kIconMaxContent = 22;    // pixels of opaque content across and up
constexpr int kIconLowestRowMin = 22;  // the canvas centre stands 26 units above the feet,
constexpr int kIconLowestRowMax = 25;  // so row 25 is just above the head (16 units tall)

double meanLuminance(const LoadedImage& image) {
  double sum = 0;
  for (int y = 0; y < image.height; y++)
    for (int x = 0; x < image.width; x++) sum += luminance(image.pixelFromTop(x, y));
  return sum / (static_cast<double>(image.width) * image.height);
}

double rimLuminance(const LoadedImage& image) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < image.height; y++) {
    for (int x = 0; x < image.width; x++) {
      if (!opaque(image, x, y)) continue;
      bool nearEdge = false;
      for (int dy = -kIconRimWidth; dy <= kIconRimWidth && !nearEdge; dy++)
        for (int dx = -kIconRimWidth; dx <= kIconRimWidth && !nearEdge; dx++)
          nearEdge = std::abs(dx) + std::abs(dy) <= kIconRimWidth && !opaque(image, x + dx, y + dy);
      if (nearEdge) {
        sum += luminance(image.pixelFromTop(x, y));
        count++;
      }
    }
  }
  return count > 0 ? sum / count : 0.0;
}

TEST_F(Images, SpeechIconsAreHeadSizedSitOverTheHeadAndReadOnGrassAndSand) {
  LoadedImage grass = load(dataPath(kSpriteFiles[sprite::kGrass].path));
  LoadedImage sand = load(dataPath(kSpriteFiles[sprite::kSand].path));
  ASSERT_TRUE(grass.ok && sand.ok);
  const double grassLuminance = meanLuminance(grass), sandLuminance = meanLuminance(sand);
  for (int id = sprite::kIconHammerAndSickle; id <= sprite::kIconSmiley; id++) {
    SCOPED_TRACE(kSpriteFiles[id].path);
    LoadedImage icon = load(dataPath(kSpriteFiles[id].path));
    ASSERT_TRUE(icon.ok);
    int left = icon.width, right = -1, top = icon.height, bottom = -1;
    for (int y = 0; y < icon.height; y++) {
      for (int x = 0; x < icon.width; x++) {
        if (icon.pixelFromTop(x, y)[3] == 0) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, 0) << "an empty icon";
    EXPECT_LE(right - left + 1, kIconMaxContent);
    EXPECT_LE(bottom - top + 1, kIconMaxContent);
    EXPECT_GE(bottom, kIconLowestRowMin) << "floats off the head";
    EXPECT_LE(bottom, kIconLowestRowMax) << "covers the face";
    const double rim = rimLuminance(icon);
    EXPECT_GE(contrastRatio(rim, grassLuminance), kIconRimContrast) << "on grass";
    EXPECT_GE(contrastRatio(rim, sandLuminance), kIconRimContrast) << "on sand";
  }
}

// Red and green look alike to many players: the three blip kinds must differ in
// shape, and the marine's (green in the default campaign) must be the brightest.
TEST_F(Images, RadarBlipsDifferInShapeAndTheMarinesIsTheBrightest) {
  const int blips[] = {sprite::kBlipRed, sprite::kBlipGreen, sprite::kBlipGrey};
  std::vector<std::vector<bool>> masks;
  double brightest[3] = {};
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(kSpriteFiles[blips[i]].path);
    LoadedImage blip = load(dataPath(kSpriteFiles[blips[i]].path));
    ASSERT_TRUE(blip.ok);
    std::vector<bool> mask;
    int dark = 0;
    for (int y = 0; y < blip.height; y++) {
      for (int x = 0; x < blip.width; x++) {
        const uint8_t* p = blip.pixelFromTop(x, y);
        mask.push_back(p[3] >= 128);
        if (p[3] < 128) continue;
        brightest[i] = std::max(brightest[i], luminance(p));
        dark += luminance(p) < 0.03;
      }
    }
    EXPECT_GE(dark, 2) << "dark pixels hold the blip apart from sand";
    masks.push_back(mask);
  }
  EXPECT_NE(masks[0], masks[1]) << "red and green";
  EXPECT_NE(masks[0], masks[2]) << "red and grey";
  EXPECT_NE(masks[1], masks[2]) << "green and grey";
  EXPECT_GT(brightest[1], brightest[0]);
  EXPECT_GT(brightest[1], brightest[2]);
}

// The high-score table's rows stand at y 37 to 153 between x 50 and 270 (row
// y is picture row 255 - y): behind them the picture is the plain night
// gradient, each picture row one even colour apart from its dithering.
TEST_F(Images, NothingBusyBehindTheHighScoreTable) {
  constexpr int kLeft = 44, kRight = 276, kTopRow = 95, kBottomRow = 225;  // picture pixels
  constexpr int kDitherSpread = 30;  // summed channel difference two dithered gradient steps span
  LoadedImage image = load(dataPath(kSpriteFiles[sprite::kScoresBackground].path));
  ASSERT_TRUE(image.ok);
  int busy = 0;
  for (int y = kTopRow; y <= kBottomRow; y++) {
    std::vector<int> sums;
    for (int x = kLeft; x <= kRight; x++) {
      const uint8_t* p = image.pixelFromTop(x, y);
      sums.push_back(p[0] + p[1] + p[2]);
    }
    std::nth_element(sums.begin(), sums.begin() + sums.size() / 2, sums.end());
    const int median = sums[sums.size() / 2];
    for (int x = kLeft; x <= kRight; x++) {
      const uint8_t* p = image.pixelFromTop(x, y);
      busy += std::abs(p[0] + p[1] + p[2] - median) > kDitherSpread;
    }
  }
  EXPECT_EQ(busy, 0);
}

}  // namespace
