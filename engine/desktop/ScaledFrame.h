#pragma once

#include "engine/PictureFit.h"

// The game's 640x480 picture on a drawable of any size, as PictureFit places it.
// Enlarged, the frame is drawn as ever at 640x480 in the drawable's lower left
// corner, then copied into a texture and drawn back over the whole picture's place
// sampled nearest, so each game pixel becomes a sharp square of whole pixels, exactly
// the frame at 1x blown up. At 1x and below it is drawn straight into its place.
// Only OpenGL 1.1.
class ScaledFrame {
 public:
  // Before the frame's drawing: where it goes, cleared.
  void begin(int drawableWidth, int drawableHeight);
  // After it: enlarged onto the drawable where it must be.
  void finish();

 private:
  void makeTexture();

  static constexpr int kTextureWidth = 1024;  // texels: the picture's size up to powers of two,
  static constexpr int kTextureHeight = 512;  // as OpenGL 1.1 wants
  PictureFit fit_{PictureFit::kPictureWidth, PictureFit::kPictureHeight};
  unsigned texture_ = 0;
};
