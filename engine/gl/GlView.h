#pragma once

// The GL state every picture of the game is drawn under, and the view each frame
// starts from: the 320x240 logical screen, origin at the lower left. Only OpenGL 1.1
// calls, so the desktop's back end and the browser's share it and draw alike.
class GlView {
 public:
  // Once, after the context is made: no depth or culling, textures on, alpha blending.
  static void setUpState();
  // At each frame's start: the orthographic view, no translation, a cleared screen.
  static void startFrame();
};
