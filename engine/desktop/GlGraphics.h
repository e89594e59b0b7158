#pragma once

#include <string>

#include "engine/Graphics.h"
#include "engine/desktop/ScaledFrame.h"
#include "engine/gl/QuadBatcher.h"

// Graphics through OpenGL 1.1, images through stb_image (StbImage), the picture
// scaled to the window (see ScaledFrame). Quads are batched into vertex arrays (see
// QuadBatcher); the immediate-mode path, one glBegin/glEnd per quad run, stays for
// comparison and for drivers that need it.
class GlGraphics : public Graphics {
 public:
  enum class DrawPath { kBatched, kImmediate };

  explicit GlGraphics(DrawPath path = DrawPath::kBatched) : batched_(path == DrawPath::kBatched) {}

  // kImmediate when the environment variable DEZUDODI_GL_IMMEDIATE is set to
  // anything but "" or "0", else kBatched.
  static DrawPath pathFromEnvironment();

  // The fixed GL state of the whole run: clear colour, no depth test or culling,
  // smooth shading, 2D textures on, the alpha blend function; and a heap that keeps
  // the driver's per-frame memory mapped (see DriverHeap).
  static void setUpState();
  // The GL implementation drawing, as it names itself (GL_RENDERER), for the benchmarks.
  static std::string rendererName();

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

  // Draw calls made so far (glBegin/glEnd runs, or glDrawArrays calls when
  // batched): what the benchmarks count.
  unsigned long drawCalls() const { return batched_ ? batcher_.drawCalls() : immediateRuns_; }

 private:
  bool batched_;
  unsigned long immediateRuns_ = 0;
  QuadBatcher batcher_;
  ScaledFrame frame_;
};
