#pragma once

#include "engine/Graphics.h"

// Passes every call on to the real back end and marks on the start-up timeline when
// the font is uploaded, when the last sprite image is loaded and when the first
// frame is shown.
class TimelineGraphics : public Graphics {
 public:
  explicit TimelineGraphics(Graphics& inner) : inner_(inner) {}

  void beginFrame() override { inner_.beginFrame(); }
  void endFrame() override;
  unsigned loadTexture(const std::string& path) override;
  void setNearestFilter() override { inner_.setNearestFilter(); }
  void uploadLuminanceAlpha(unsigned name, int width, int height, const unsigned char* texels) override;
  void translate(float x, float y) override { inner_.translate(x, y); }
  void setColor(float r, float g, float b, float a) override { inner_.setColor(r, g, b, a); }
  void bindTexture(unsigned name) override { inner_.bindTexture(name); }
  void setBlend(Blend blend) override { inner_.setBlend(blend); }
  void beginQuads() override { inner_.beginQuads(); }
  void vertex(float s, float t, float x, float y) override { inner_.vertex(s, t, x, y); }
  void endQuads() override { inner_.endQuads(); }

 private:
  Graphics& inner_;
  int texturesLoaded_ = 0;
  bool frameShown_ = false;
};
