#pragma once

#include <cstdint>

#include "engine/Graphics.h"

// Passes the drawing on to another back end (or to none, headless) and keeps a
// running fingerprint of what the game meant to draw: every sprite and text with
// its place and opacity, and every frame shown. Two sessions with the same
// fingerprint drew the same pictures.
class DrawHashGraphics : public Graphics {
 public:
  explicit DrawHashGraphics(Graphics* inner = nullptr) : inner_(inner) {}

  std::uint64_t hash() const { return hash_; }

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

 private:
  Graphics* inner_;
  std::uint64_t hash_ = 1469598103934665603ULL;  // the FNV-1a start
  unsigned nextTexture_ = 1;
};
