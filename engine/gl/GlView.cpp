/*
 * Fixed GL state is set once; each frame then resets both matrices to the 320x240 view with the
 * origin at the lower left and clears colour only.
 */
#include "engine/gl/GlView.h"

#include <GL/gl.h>

void GlView::setUpState() {
  glClearColor(0.1f, 0.1f, 0.1f, 0.0f);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_TEXTURE_2D);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlView::startFrame() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 320, 0, 240, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT);
}
