/*
 * Every Graphics call goes one of two ways, fixed in the constructor by batched_: to the
 * QuadBatcher, which queues quads for glDrawArrays, or straight to immediate-mode GL. A frame
 * opens by flushing the batcher and starting ScaledFrame at the drawable's pixel size. It closes
 * by flushing again, finishing the frame and swapping. Calls that change GL texture state directly
 * tell the batcher to forget what it remembers, or flush it first when queued quads depend on the
 * old state.
 */
#include "engine/desktop/GlGraphics.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/DataFile.h"
#include "engine/DataFiles.h"
#include "engine/desktop/DriverHeap.h"
#include "engine/desktop/SdlPlatform.h"
#include "engine/gl/GlFontTexture.h"
#include "engine/image/StbImage.h"
#include "engine/gl/GlView.h"

GlGraphics::DrawPath GlGraphics::pathFromEnvironment() {
  const char* immediate = std::getenv("DEZUDODI_GL_IMMEDIATE");
  // For example, "1" or "yes" choose immediate; unset, "" and "0" keep batched.
  const bool wanted =
      immediate != nullptr && std::strcmp(immediate, "") != 0 && std::strcmp(immediate, "0") != 0;
  return wanted ? DrawPath::kImmediate : DrawPath::kBatched;
}

void GlGraphics::setUpState() {
  GlView::setUpState();
  DriverHeap::keepFreedPages();
}

std::string GlGraphics::rendererName() {
  const GLubyte* name = glGetString(GL_RENDERER);
  // glGetString gives null on an error, so that case becomes a readable phrase rather than a null
  // string.
  return name == nullptr ? "an unnamed renderer" : reinterpret_cast<const char*>(name);
}

void GlGraphics::beginFrame() {
  // Quads queued before this frame are drawn before ScaledFrame begins the new one.
  if (batched_) batcher_.flush();
  int width = 0;
  int height = 0;
  // The drawable's size in pixels is used, which can differ from the window's size on a high-DPI
  // display.
  SdlPlatform::drawableSize(width, height);
  frame_.begin(width, height);
}

void GlGraphics::endFrame() {
  // Everything still queued must reach GL before the frame is finished and swapped.
  if (batched_) batcher_.flush();
  frame_.finish();
  SdlPlatform::swap();
}

unsigned GlGraphics::loadTexture(const std::string& path) {
  GLint glSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glSide);
  // The cap is the smaller of the driver's limit and DataFile::kMaxImageSide. A reading of 0 or
  // less (for instance, no current context) leaves the data file's own cap.
  const int maxSide = glSide > 0 ? std::min<int>(glSide, DataFile::kMaxImageSide) : DataFile::kMaxImageSide;
  if (!DataFile::imageFits(path, maxSide)) {
    reportNotLoaded(path, whyUnreadable(path, "not a TGA image of at most " + std::to_string(maxSide) +
                                                  " pixels a side"));
    return 0;
  }
  // The size check runs first, so an oversized file is rejected without being decoded.
  const StbImage image(path);
  if (!image.loaded()) {
    reportNotLoaded(path, whyUnreadable(path, "not an image the loader can read"));
    return 0;
  }
  // The new texture is bound here, behind the batcher's back.
  if (batched_) batcher_.forgetState();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Tiles repeat; sprites are drawn inside their edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The image's pixels are read as RGBA, one byte per channel, width x height of them.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels());
  // The texture is left bound, which is why the batcher's remembered state was dropped above.
  return texture;
}

void GlGraphics::setNearestFilter() {
  // Pending quads must still sample the texture as it was.
  if (batched_) batcher_.flush();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GlGraphics::uploadLuminanceAlpha(unsigned name, int width, int height, const unsigned char* texels) {
  // As in loadTexture, the upload works on GL's texture state behind the batcher.
  if (batched_) batcher_.forgetState();
  // GL_CLAMP keeps the font's texels from wrapping at the edges, unlike the repeating image
  // textures.
  GlFontTexture::upload(name, width, height, texels, GL_CLAMP);
}

void GlGraphics::translate(float x, float y) {
  // On the immediate path, glTranslatef multiplies into the current matrix, so successive calls
  // add up.
  if (batched_)
    batcher_.translate(x, y);
  else
    glTranslatef(x, y, 0.0f);
}

void GlGraphics::setColor(float r, float g, float b, float a) {
  if (batched_)
    batcher_.setColor(r, g, b, a);
  else
    glColor4f(r, g, b, a);
}

void GlGraphics::bindTexture(unsigned name) {
  if (batched_)
    batcher_.bindTexture(name);
  else
    glBindTexture(GL_TEXTURE_2D, name);
}

void GlGraphics::setBlend(Blend blend) {
  // Both paths set the blend through applyBlend, so each Blend means the same GL state either way.
  if (batched_)
    batcher_.setBlend(blend);
  else
    QuadBatcher::applyBlend(blend);
}

void GlGraphics::beginQuads() {
  if (batched_)
    batcher_.beginQuads();
  else
    glBegin(GL_QUADS);
}

void GlGraphics::vertex(float s, float t, float x, float y) {
  if (batched_) {
    batcher_.vertex(s, t, x, y);
    return;
  }
  // The texture coordinate must come first: glVertex takes whichever coordinate is current.
  glTexCoord2f(s, t);
  glVertex3f(x, y, 0.0f);
}

void GlGraphics::endQuads() {
  if (batched_) {
    batcher_.endQuads();
    return;
  }
  glEnd();
  // Each glBegin/glEnd run counts as one draw call for drawCalls.
  ++immediateRuns_;
}
