#pragma once

#include <cstddef>
#include <vector>

#include "engine/Graphics.h"

// Collects textured, coloured quads and draws them with OpenGL 1.1 vertex arrays:
// one glDrawArrays for every run of quads that share a texture, a blend mode and a
// view translation. A change to any of them draws what is pending first, under the
// state it was given under, so the order of drawing, and with it the picture, is
// exactly that of drawing each quad at once. Uses only OpenGL 1.1 calls.
class QuadBatcher {
 public:
  QuadBatcher();

  void bindTexture(unsigned name);
  void setBlend(Graphics::Blend blend);
  void translate(float x, float y);
  // The colour of the corners added from now on; changing it draws nothing.
  void setColor(float r, float g, float b, float a);

  void beginQuads();
  // One corner with the current colour; every four make a quad.
  void vertex(float s, float t, float x, float y);
  // Drops the corners of an unfinished last quad, as glEnd does.
  void endQuads();

  // Draws everything pending. Call it before anything else touches GL state that
  // pending quads depend on (matrices, texture contents or parameters, the buffer swap).
  void flush();
  // Forgets which texture and blend GL holds, after someone else changed them (an
  // image loader binding its new texture, a new GL context).
  void forgetState();

  // glDrawArrays calls made so far: what the benchmarks count.
  unsigned long drawCalls() const { return drawCalls_; }

  // The GL calls for a blend mode, shared with the immediate-mode path.
  static void applyBlend(Graphics::Blend blend);

  static constexpr std::size_t kInitialCorners = 4096;  // a busy frame's worth; grows if needed

 private:
  struct Corner {
    float x, y;
    float s, t;
    float r, g, b, a;
  };

  std::vector<Corner> corners_;
  std::size_t runStart_ = 0;  // where the open beginQuads run starts in corners_
  float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  unsigned long drawCalls_ = 0;
  unsigned texture_ = 0;
  Graphics::Blend blend_ = Graphics::Blend::kOff;
  // Whether texture_ and blend_ are what GL holds; until then the next call sets them.
  bool textureKnown_ = false;
  bool blendKnown_ = false;
};
