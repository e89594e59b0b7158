#pragma once

#include <map>

#include "engine/Graphics.h"
#include "engine/gl/QuadBatcher.h"

// Graphics in the browser: the same OpenGL 1.1 calls as on the desktop, run by
// emscripten's emulation of the fixed pipeline over WebGL 1, with the quads
// gathered into vertex arrays by the desktop's QuadBatcher (each separate quad costs
// far more there than on the desktop); images decoded by stb_image.
class WebGraphics : public Graphics {
 public:
  // The fixed GL state of the whole run, as on the desktop.
  static void setUpState();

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

 private:
  // WebGL only knows textures whose names it generated, but the game chooses the
  // font's name itself; so the game's names are this back end's own, each standing
  // for a generated one.
  unsigned nameFor(unsigned glName);
  unsigned glNameOf(unsigned name) const;

  std::map<unsigned, unsigned> glNames_;  // the game's name -> WebGL's
  unsigned nextName_ = 1;
  QuadBatcher batcher_;
};
