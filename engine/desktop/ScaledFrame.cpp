/*
 * Draws the game's 640x480 frame on a drawable of any size. begin must run before the frame's
 * drawing and finish after it; fit_ carries the placement between them. Enlarged, begin confines
 * drawing to the lower-left 640x480 corner, and finish copies that corner into a texture made on
 * first use, clears the drawable black and draws the texture over the fitted rectangle. Otherwise
 * begin clears the borders black and draws straight into place.
 */
#include "engine/desktop/ScaledFrame.h"

#include <GL/gl.h>

#include "engine/gl/GlView.h"

namespace {
// Black around the picture; the state the game's drawing relies on is kept.
void clearAllBlack() {
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
  // A scissor left on from the last frame would otherwise limit this clear to the picture's old
  // rectangle.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glPopAttrib();
}

// Only the picture's own rectangle: the game's clear stays inside it.
void drawOnly(int x, int y, int width, int height) {
  glViewport(x, y, width, height);
  glScissor(x, y, width, height);
  glEnable(GL_SCISSOR_TEST);
}
}  // namespace

void ScaledFrame::begin(int drawableWidth, int drawableHeight) {
  fit_ = PictureFit(drawableWidth, drawableHeight);
  // Enlarged, no clear yet: finish copies the corner first and clears afterwards.
  if (fit_.scale() > 1) {
    drawOnly(0, 0, PictureFit::kPictureWidth, PictureFit::kPictureHeight);
  } else {
    clearAllBlack();
    drawOnly(fit_.x(), fit_.bottom(), fit_.width(), fit_.height());
  }
  GlView::startFrame();
}

void ScaledFrame::finish() {
  if (fit_.scale() <= 1) return;
  if (texture_ == 0) makeTexture();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The copy must come before the clear below, which would erase the frame it reads.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, PictureFit::kPictureWidth, PictureFit::kPictureHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(fit_.x(), fit_.bottom(), fit_.width(), fit_.height());
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // A unit square, so the quad from 0 to 1 fills the viewport set above.
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Only the picture's part of the texture: 640/1024 = 0.625 across, 480/512 = 0.9375 up.
  const float right = static_cast<float>(PictureFit::kPictureWidth) / kTextureWidth;
  const float top = static_cast<float>(PictureFit::kPictureHeight) / kTextureHeight;
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(0.0f, 0.0f);
  glTexCoord2f(right, 0.0f);
  glVertex2f(1.0f, 0.0f);
  glTexCoord2f(right, top);
  glVertex2f(1.0f, 1.0f);
  glTexCoord2f(0.0f, top);
  glVertex2f(0.0f, 1.0f);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

void ScaledFrame::makeTexture() {
  GLint bound = 0;
  // Saved and rebound at the end, so the texture the game's drawing has bound stays bound.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kTextureWidth, kTextureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
               nullptr);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}
