#pragma once

#include <string>

#include "engine/Graphics.h"

// A layer on the Graphics seam that passes every call on to the back end below it.
// A layer that changes one call (a fingerprint, a notice, a timeline mark) derives
// from this and overrides just that call, so a call added to the seam reaches the
// back end through every layer.
//
// With no back end below, the drawing goes nowhere, and every texture "loads" under
// a fresh name: the game cannot tell the difference.
class GraphicsLayer : public Graphics {
 public:
  explicit GraphicsLayer(Graphics* inner) : inner_(inner) {}

  void beginFrame() override;
  void endFrame() override;
  unsigned loadTexture(const std::string& path) override;
  void setNearestFilter() override;
  void uploadLuminanceAlpha(unsigned name, int width, int height, const unsigned char* texels) override;
  void translate(float x, float y) override;
  void setColor(float r, float g, float b, float a) override;
  void bindTexture(unsigned name) override;
  void setBlend(Blend blend) override;
  void beginQuads() override;
  void vertex(float s, float t, float x, float y) override;
  void endQuads() override;
  void noteSprite(int id, int x, int y, float alpha) override;
  void noteText(const std::string& text, int x, int y, TextAlign align, float alpha) override;

 protected:
  // The back end below, or null for none.
  Graphics* inner() const { return inner_; }

 private:
  Graphics* inner_;
  unsigned nextTexture_ = 1;  // the names handed out when there is no back end
};
