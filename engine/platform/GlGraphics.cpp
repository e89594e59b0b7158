/*
 * Draws through OpenGL 1.1 immediate mode. Each Graphics call maps straight to GL calls with no
 * batching, so colour, texture and blend apply to the vertices that follow. Textures load through
 * DevIL's ILUT after a size check, and DevIL needs setUpImageLoader's init calls before
 * loadTexture. beginFrame resets to the 320x240 orthographic view and clears, and endFrame swaps
 * SDL's buffers.
 */
#include "engine/platform/GlGraphics.h"

#include <GL/gl.h>
#include <IL/il.h>
#include <IL/ilu.h>
// ILUT's header picks its renderers from these switches.
#define ILUT_USE_OPENGL
#include <IL/ilut.h>
#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/DataFile.h"
#include "engine/DataFiles.h"

void GlGraphics::setUpState() {
  glClearColor(0.1f, 0.1f, 0.1f, 0.0f);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlGraphics::setUpImageLoader() {
  ilInit();
  iluInit();
  ilutInit();
  ilutRenderer(ILUT_OPENGL);
}

void GlGraphics::beginFrame() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 320, 0, 240, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlGraphics::endFrame() { SDL_GL_SwapBuffers(); }

unsigned GlGraphics::loadTexture(const std::string& path) {
  GLint glSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glSide);
  // The side limit is the smaller of GL's maximum and DataFile::kMaxImageSide; when GL reports 0
  // or less, the data file's limit alone applies.
  const int maxSide = glSide > 0 ? std::min<int>(glSide, DataFile::kMaxImageSide) : DataFile::kMaxImageSide;
  if (!DataFile::imageFits(path, maxSide)) {
    reportNotLoaded(path, whyUnreadable(path, "not a TGA image of at most " + std::to_string(maxSide) + " pixels a side"));
    return 0;
  }
  // DevIL's C interface takes a non-const path.
  std::string copy = path;
  const unsigned texture = ilutGLLoadImage(copy.data());
  // Both failures return 0, and reportNotLoaded is given the reason.
  if (texture == 0) reportNotLoaded(path, whyUnreadable(path, "not an image the loader can read"));
  return texture;
}

void GlGraphics::setNearestFilter() {
  // Acts on the texture currently bound to GL_TEXTURE_2D.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GlGraphics::uploadLuminanceAlpha(unsigned name, int width, int height, const unsigned char* texels) {
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // texels must hold width*height luminance-alpha byte pairs; the texture stays bound afterwards.
  glTexImage2D(GL_TEXTURE_2D, 0, 2, width, height, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, texels);
}

// glTranslatef adds to the modelview matrix, so translations accumulate until beginFrame loads the
// identity.
void GlGraphics::translate(float x, float y) { glTranslatef(x, y, 0.0f); }

void GlGraphics::setColor(float r, float g, float b, float a) { glColor4f(r, g, b, a); }

void GlGraphics::bindTexture(unsigned name) { glBindTexture(GL_TEXTURE_2D, name); }

void GlGraphics::setBlend(Blend blend) {
  switch (blend) {
    case Blend::kOff:
      glDisable(GL_BLEND);
      break;
    case Blend::kAlpha:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Blend::kAdditive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
  }
}

void GlGraphics::beginQuads() { glBegin(GL_QUADS); }

// The texture coordinate goes first: glVertex3f sends the vertex with the current texture
// coordinate and glColor4f colour.
void GlGraphics::vertex(float s, float t, float x, float y) {
  glTexCoord2f(s, t);
  glVertex3f(x, y, 0.0f);
}

void GlGraphics::endQuads() { glEnd(); }
