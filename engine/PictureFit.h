#pragma once

// Where the game's 640x480 picture goes on a drawable of any size: scaled by the
// largest whole multiple that fits, so every game pixel stays a sharp square,
// centred, the rest black; where not even the picture itself fits, the largest size
// of the same shape. And the way back: a pointer over the drawable to the picture's
// own pixel, as if the window were still 640x480. Only arithmetic, so every back end
// can use it and a table of cases can test it.
class PictureFit {
 public:
  static constexpr int kPictureWidth = 640;   // pixels
  static constexpr int kPictureHeight = 480;  // pixels

  // `width` x `height`: the drawable in pixels (a drawable of nothing is taken as 1x1).
  PictureFit(int width, int height);

  // The picture's rectangle in drawable pixels, from the lower left (as glViewport
  // counts) and from the upper left (as the pointer does).
  int x() const { return x_; }
  int bottom() const { return bottom_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The whole multiple the picture is drawn at; 0 when it is drawn smaller than 1x.
  int scale() const { return scale_; }

  // A pointer at (`pointerX`, `pointerY`) of a window `windowWidth` x
  // `windowHeight` (the window's size may differ from the drawable's on a high-DPI
  // display) to the picture pixel under it, held to the picture's edge.
  int pictureX(int pointerX, int windowWidth) const;
  int pictureY(int pointerY, int windowHeight) const;

 private:
  static int toPicture(int pointer, int window, int drawable, int start, int extent, int picture);

  int drawableWidth_;
  int drawableHeight_;
  int x_ = 0;
  int bottom_ = 0;
  int top_ = 0;
  int width_ = kPictureWidth;
  int height_ = kPictureHeight;
  int scale_ = 1;
};
