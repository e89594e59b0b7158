/*
 * Quads are gathered as interleaved corners in one vector, and flush draws them all in a single
 * glDrawArrays. bindTexture, setBlend and translate flush first, so pending corners are drawn
 * under the state they were added in. setColor only stamps the corners added after it. beginQuads
 * and endQuads mark runs so that a partial last quad can be cut off.
 */
#include "engine/gl/QuadBatcher.h"

#include <GL/gl.h>

namespace {
constexpr std::size_t kCornersPerQuad = 4;
}  // namespace

QuadBatcher::QuadBatcher() {
  corners_.reserve(kInitialCorners);
}

void QuadBatcher::bindTexture(unsigned name) {
  // Skips redundant binds, so quads with the same texture stay in one draw; until textureKnown_ is
  // set, the first call always binds.
  if (textureKnown_ && name == texture_) return;
  flush();
  glBindTexture(GL_TEXTURE_2D, name);
  texture_ = name;
  textureKnown_ = true;
}

void QuadBatcher::setBlend(Graphics::Blend blend) {
  if (blendKnown_ && blend == blend_) return;
  flush();
  applyBlend(blend);
  blend_ = blend;
  blendKnown_ = true;
}

void QuadBatcher::translate(float x, float y) {
  // glTranslatef changes the modelview matrix, which GL applies at draw time, so pending corners
  // must be drawn before it moves.
  flush();
  glTranslatef(x, y, 0.0f);
}

void QuadBatcher::setColor(float r, float g, float b, float a) {
  color_[0] = r;
  color_[1] = g;
  color_[2] = b;
  color_[3] = a;
}

void QuadBatcher::beginQuads() {
  runStart_ = corners_.size();
}

void QuadBatcher::vertex(float s, float t, float x, float y) {
  corners_.push_back({x, y, s, t, color_[0], color_[1], color_[2], color_[3]});
}

void QuadBatcher::endQuads() {
  // E.g. a run starting at corner 8 with 11 corners now gives (11-8)%4 = 3 stray corners, cut back
  // to 8; earlier runs hold whole quads and are untouched.
  const std::size_t unfinished = (corners_.size() - runStart_) % kCornersPerQuad;
  corners_.resize(corners_.size() - unfinished);
  runStart_ = corners_.size();
}

void QuadBatcher::flush() {
  if (corners_.empty()) return;
  // The client arrays are set every time: the vector may have moved, and a new GL
  // context starts with them off.
  const GLsizei stride = sizeof(Corner);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, stride, &corners_[0].x);
  glTexCoordPointer(2, GL_FLOAT, stride, &corners_[0].s);
  glColorPointer(4, GL_FLOAT, stride, &corners_[0].r);
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(corners_.size()));
  ++drawCalls_;
  corners_.clear();
  runStart_ = 0;
}

void QuadBatcher::forgetState() {
  flush();
  textureKnown_ = false;
  blendKnown_ = false;
}

void QuadBatcher::applyBlend(Graphics::Blend blend) {
  switch (blend) {
    case Graphics::Blend::kOff:
      glDisable(GL_BLEND);
      break;
    case Graphics::Blend::kAlpha:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Graphics::Blend::kAdditive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
  }
}
