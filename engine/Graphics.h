#pragma once

#include <string>

#include "engine/TextAlign.h"

// The drawing calls the Engine makes, one thin step above OpenGL 1.1 and the image
// loader. The real back end issues the GL calls; a recording one lets the game run
// and be inspected with no window.
class Graphics {
 public:
  enum class Blend { kOff, kAlpha, kAdditive };

  virtual ~Graphics() = default;

  // Projection for the 320x240 logical screen, then clear the colour buffer.
  virtual void beginFrame() = 0;
  // Show the finished frame.
  virtual void endFrame() = 0;

  // Loads an image file straight into a new texture and leaves it bound; returns its
  // name, or 0 when the file cannot be read.
  virtual unsigned loadTexture(const std::string& path) = 0;
  // Nearest-neighbour sampling for the bound texture, min then mag filter.
  virtual void setNearestFilter() = 0;
  // Creates texture `name` from luminance-alpha texels (two bytes each), clamped,
  // modulated, and leaves it bound.
  virtual void uploadLuminanceAlpha(unsigned name, int width, int height, const unsigned char* texels) = 0;

  // Moves everything drawn after it by (x, y) units, until the next beginFrame.
  virtual void translate(float x, float y) = 0;
  virtual void setColor(float r, float g, float b, float a) = 0;
  virtual void bindTexture(unsigned name) = 0;
  virtual void setBlend(Blend blend) = 0;
  virtual void beginQuads() = 0;
  virtual void vertex(float s, float t, float x, float y) = 0;
  virtual void endQuads() = 0;

  // What the game meant to draw, told before the calls that draw it. Only a
  // recording back end listens; these are how tests see sprites and texts.
  virtual void noteSprite(int /*id*/, int /*x*/, int /*y*/, float /*alpha*/) {}
  virtual void noteText(const std::string& /*text*/, int /*x*/, int /*y*/, TextAlign /*align*/,
                        float /*alpha*/) {}
};
