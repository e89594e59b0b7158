#pragma once

#include <cstdint>

#include "engine/GraphicsLayer.h"

// Passes the drawing on to another back end (or to none, headless) and keeps a
// running fingerprint of what the game meant to draw: every sprite and text with
// its place and opacity, every translation, and every frame shown. Two sessions with
// the same fingerprint drew the same pictures.
class DrawHashGraphics : public GraphicsLayer {
 public:
  explicit DrawHashGraphics(Graphics* inner = nullptr) : GraphicsLayer(inner) {}

  std::uint64_t hash() const { return hash_; }

  void endFrame() override;
  void translate(float x, float y) override;
  void noteSprite(int id, int x, int y, float alpha) override;
  void noteText(const std::string& text, int x, int y, TextAlign align, float alpha) override;

 private:
  std::uint64_t hash_ = 1469598103934665603ULL;  // the FNV-1a start
};
