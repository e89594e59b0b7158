#pragma once

// The font's texture, made from its luminance-alpha texels in the one way the
// desktop's and the browser's graphics back ends both make it: smoothly filtered,
// modulated by the current colour, and clamped at its edges.
class GlFontTexture {
 public:
  // Makes GL texture `glName` and leaves it bound. `clampMode` is how its edges
  // clamp: OpenGL 1.1 has only GL_CLAMP, WebGL only GL_CLAMP_TO_EDGE.
  static void upload(unsigned glName, int width, int height, const unsigned char* texels, unsigned clampMode);
};
