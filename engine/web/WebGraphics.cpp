/*
 * Draws with OpenGL under WebGL by passing every draw call to a QuadBatcher, and maps the game's
 * texture names to GL ones. Frame boundaries and filter changes flush the batcher first, so queued
 * quads are drawn before the state changes; uploads make it forget its remembered state. Names
 * come from nameFor for loaded images, or are chosen by the game for font uploads. glNameOf turns
 * either kind into the GL name, or into 0 when the name is unknown.
 */
#include "engine/web/WebGraphics.h"

#include <GL/gl.h>

#include "engine/gl/GlFontTexture.h"
#include "engine/gl/GlView.h"
#include "engine/image/StbImage.h"

namespace {

// 64 gives 64 & 63 = 0, a power; 48 gives 48 & 47 = 32, not a power; 0 and negatives are refused
// first.
bool isPowerOfTwo(int size) { return size > 0 && (size & (size - 1)) == 0; }

// WebGL 1 samples a texture whose sides are not powers of two only when clamped; the
// desktop loader repeats the others, and so does this.
void setWrap(int width, int height) {
  const GLint wrap = isPowerOfTwo(width) && isPowerOfTwo(height) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

void WebGraphics::setUpState() { GlView::setUpState(); }

void WebGraphics::beginFrame() {
  batcher_.flush();
  GlView::startFrame();
}

// The browser shows the canvas when the frame callback returns.
void WebGraphics::endFrame() { batcher_.flush(); }

unsigned WebGraphics::loadTexture(const std::string& path) {
  StbImage image(path);
  // A failed decode returns 0 and creates no texture.
  if (!image.loaded()) return 0;
  // The new texture is bound here, behind the batcher's back.
  batcher_.forgetState();
  GLuint glName = 0;
  glGenTextures(1, &glName);
  glBindTexture(GL_TEXTURE_2D, glName);
  setWrap(image.width(), image.height());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels());
  return nameFor(glName);
}

unsigned WebGraphics::nameFor(unsigned glName) {
  while (glNames_.count(nextName_) != 0) ++nextName_;
  glNames_[nextName_] = glName;
  return nextName_++;
}

unsigned WebGraphics::glNameOf(unsigned name) const {
  auto found = glNames_.find(name);
  return found != glNames_.end() ? found->second : 0;
}

void WebGraphics::setNearestFilter() {
  // The filter parameters apply to whatever texture is bound now, so quads already queued are
  // drawn before the change.
  batcher_.flush();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void WebGraphics::uploadLuminanceAlpha(unsigned name, int width, int height, const unsigned char* texels) {
  // The game's chosen name gets a generated GL texture on its first upload; later uploads reuse
  // that texture.
  if (glNames_.count(name) == 0) {
    GLuint glName = 0;
    glGenTextures(1, &glName);
    glNames_[name] = glName;
  }
  batcher_.forgetState();
  GlFontTexture::upload(glNameOf(name), width, height, texels, GL_CLAMP_TO_EDGE);
}

void WebGraphics::translate(float x, float y) { batcher_.translate(x, y); }

void WebGraphics::setColor(float r, float g, float b, float a) { batcher_.setColor(r, g, b, a); }

void WebGraphics::bindTexture(unsigned name) { batcher_.bindTexture(glNameOf(name)); }

void WebGraphics::setBlend(Blend blend) { batcher_.setBlend(blend); }

void WebGraphics::beginQuads() { batcher_.beginQuads(); }

void WebGraphics::vertex(float s, float t, float x, float y) { batcher_.vertex(s, t, x, y); }

void WebGraphics::endQuads() { batcher_.endQuads(); }
