// The 640x480 picture on a window of any size: the largest whole multiple that fits,
// centred; below 1x the largest size of the same shape; and the pointer brought back
// to the picture's own pixels.

#include <gtest/gtest.h>

#include "engine/PictureFit.h"

namespace {

TEST(PictureFit, ThePictureTakesTheLargestWholeMultipleThatFitsCentred) {
  struct Case {
    const char* what;
    int drawableWidth, drawableHeight;
    int x, bottom, top, width, height, scale;
  };
  const Case cases[] = {
      {"the designed window", 640, 480, 0, 0, 0, 640, 480, 1},
      {"a little larger: still 1x, centred", 700, 500, 30, 10, 10, 640, 480, 1},
      {"twice each way", 1280, 960, 0, 0, 0, 1280, 960, 2},
      {"1080p: 2x, bars on all sides", 1920, 1080, 320, 60, 60, 1280, 960, 2},
      {"4K: 4x", 3840, 2160, 640, 120, 120, 2560, 1920, 4},
      {"wide but short: the height decides", 3000, 960, 860, 0, 0, 1280, 960, 2},
      {"an odd margin: the extra pixel goes below", 641, 481, 0, 1, 0, 640, 480, 1},
      {"below 1x, the picture's shape", 320, 240, 0, 0, 0, 320, 240, 0},
      {"below 1x, narrow: the width decides", 320, 400, 0, 80, 80, 320, 240, 0},
      {"below 1x, flat: the height decides", 600, 120, 220, 0, 0, 160, 120, 0},
      {"a window dragged to 1x1", 1, 1, 0, 0, 0, 1, 1, 0},
      {"no drawable at all", 0, -5, 0, 0, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    const PictureFit fit(c.drawableWidth, c.drawableHeight);
    EXPECT_EQ(fit.x(), c.x) << c.what;
    EXPECT_EQ(fit.bottom(), c.bottom) << c.what;
    EXPECT_EQ(fit.top(), c.top) << c.what;
    EXPECT_EQ(fit.width(), c.width) << c.what;
    EXPECT_EQ(fit.height(), c.height) << c.what;
    EXPECT_EQ(fit.scale(), c.scale) << c.what;
  }
}

TEST(PictureFit, ThePointerMapsBackToThePicturesPixelHeldToItsEdge) {
  struct Case {
    const char* what;
    int drawableWidth, drawableHeight, windowWidth, windowHeight;
    int pointerX, pointerY;
    int pictureX, pictureY;
  };
  const Case cases[] = {
      {"1x: unchanged", 640, 480, 640, 480, 123, 456, 123, 456},
      {"1x: the far corner", 640, 480, 640, 480, 639, 479, 639, 479},
      {"2x: both pixels of a game pixel", 1280, 960, 1280, 960, 247, 61, 123, 30},
      {"2x: the next one", 1280, 960, 1280, 960, 248, 62, 124, 31},
      {"4x centred: the picture's first pixel", 3840, 2160, 3840, 2160, 640, 120, 0, 0},
      {"4x centred: the last screen pixel of it", 3840, 2160, 3840, 2160, 3199, 2039, 639, 479},
      {"4x centred: a menu item's middle", 3840, 2160, 3840, 2160, 640 + 4 * 320 + 2, 120 + 4 * 200 + 3, 320,
       200},
      {"left of the picture: its left edge", 3840, 2160, 3840, 2160, 10, 1000, 0, 220},
      {"right of and below the picture: the far corner", 3840, 2160, 3840, 2160, 3839, 2159, 639, 479},
      {"high-DPI: a window half the drawable's size", 1280, 960, 640, 480, 123, 456, 123, 456},
      {"below 1x: half size", 320, 240, 320, 240, 160, 120, 321, 241},
      {"a 1x1 window", 1, 1, 1, 1, 0, 0, 320, 240},
  };
  for (const Case& c : cases) {
    const PictureFit fit(c.drawableWidth, c.drawableHeight);
    EXPECT_EQ(fit.pictureX(c.pointerX, c.windowWidth), c.pictureX) << c.what;
    EXPECT_EQ(fit.pictureY(c.pointerY, c.windowHeight), c.pictureY) << c.what;
  }
}

}  // namespace
