#include "engine/PictureFit.h"

#include <algorithm>
#include <cstdint>

PictureFit::PictureFit(int width, int height)
    : drawableWidth_(std::max(width, 1)), drawableHeight_(std::max(height, 1)) {
  scale_ = std::min(drawableWidth_ / kPictureWidth, drawableHeight_ / kPictureHeight);
  if (scale_ >= 1) {
    width_ = kPictureWidth * scale_;
    height_ = kPictureHeight * scale_;
  } else if (drawableWidth_ * kPictureHeight <= drawableHeight_ * kPictureWidth) {
    // Narrower than the picture's shape: the width decides.
    width_ = drawableWidth_;
    height_ = std::max(1, drawableWidth_ * kPictureHeight / kPictureWidth);
  } else {
    height_ = drawableHeight_;
    width_ = std::max(1, drawableHeight_ * kPictureWidth / kPictureHeight);
  }
  x_ = (drawableWidth_ - width_) / 2;
  top_ = (drawableHeight_ - height_) / 2;
  bottom_ = drawableHeight_ - height_ - top_;
}

int PictureFit::toPicture(int pointer, int window, int drawable, int start, int extent, int picture) {
  // The pointer's pixel centre in drawable pixels, then in picture pixels; 64 bits
  // because a 4K drawable times a pointer position times 640 still fits, but barely
  // in 32.
  const std::int64_t windowSize = std::max(window, 1);
  const std::int64_t inDrawable2 =
      (2 * static_cast<std::int64_t>(pointer) + 1) * drawable;  // twice, over windowSize
  const std::int64_t fromStart2 = inDrawable2 - 2 * static_cast<std::int64_t>(start) * windowSize;
  if (fromStart2 < 0) return 0;
  const std::int64_t scaled = fromStart2 * picture / (2 * windowSize * extent);
  return static_cast<int>(std::min<std::int64_t>(scaled, picture - 1));
}

int PictureFit::pictureX(int pointerX, int windowWidth) const {
  return toPicture(pointerX, windowWidth, drawableWidth_, x_, width_, kPictureWidth);
}

int PictureFit::pictureY(int pointerY, int windowHeight) const {
  return toPicture(pointerY, windowHeight, drawableHeight_, top_, height_, kPictureHeight);
}
