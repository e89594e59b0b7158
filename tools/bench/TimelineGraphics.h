#pragma once

#include "engine/GraphicsLayer.h"

// Passes every call on to the real back end and marks on the start-up timeline when
// the font is uploaded, when the last sprite image is loaded and when the first
// frame is shown.
class TimelineGraphics : public GraphicsLayer {
 public:
  explicit TimelineGraphics(Graphics& inner) : GraphicsLayer(&inner) {}

  void endFrame() override;
  unsigned loadTexture(const std::string& path) override;
  void uploadLuminanceAlpha(unsigned name, int width, int height, const unsigned char* texels) override;

 private:
  int texturesLoaded_ = 0;
  bool frameShown_ = false;
};
