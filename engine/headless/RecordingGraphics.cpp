/*
 * Graphics calls are recorded into public fields for tests to inspect. State setters store values,
 * and vertex groups every four corners into a Quad stamped with the colour, blend and texture
 * current at its fourth corner.
 */
#include "engine/headless/RecordingGraphics.h"

unsigned RecordingGraphics::loadTexture(const std::string& path) {
  loadedPaths.push_back(path);
  if (missingFiles.count(path) != 0) return 0;
  // Names as GL would hand them out; 1 is the font's, given by hand.
  return ++nextTexture_;
}

void RecordingGraphics::uploadLuminanceAlpha(unsigned name, int width, int height,
                                             const unsigned char* texels) {
  uploadedName = name;
  uploadedWidth = width;
  uploadedHeight = height;
  // Copies two bytes per texel: a 4x2 upload keeps 16 bytes, and texels must hold at least that
  // many.
  uploadedTexels.assign(texels, texels + static_cast<std::size_t>(width) * height * 2);
  boundTexture = name;
}

void RecordingGraphics::setColor(float r, float g, float b, float a) {
  color[0] = r;
  color[1] = g;
  color[2] = b;
  color[3] = a;
}

void RecordingGraphics::beginQuads() {
  inBatch_ = true;
  pending_.clear();
}

void RecordingGraphics::vertex(float s, float t, float x, float y) {
  pending_.push_back({s, t, x, y});
  if (pending_.size() < 4) return;
  Quad quad{};
  for (int i = 0; i < 4; ++i) quad.corners[i] = pending_[i];
  for (int i = 0; i < 4; ++i) quad.color[i] = color[i];
  quad.blend = blend;
  quad.texture = boundTexture;
  quads.push_back(quad);
  pending_.clear();
}

void RecordingGraphics::endQuads() {
  // A batch counts only for an endQuads after a beginQuads; leftover corners fewer than four are
  // dropped, not recorded.
  if (inBatch_) ++batches;
  inBatch_ = false;
  pending_.clear();
}

void RecordingGraphics::noteSprite(int id, int x, int y, float alpha) { sprites.push_back({id, x, y, alpha}); }

void RecordingGraphics::noteText(const std::string& text, int x, int y, TextAlign align, float alpha) {
  texts.push_back({text, x, y, align, alpha});
}

void RecordingGraphics::clearDrawn() {
  sprites.clear();
  texts.clear();
  quads.clear();
  batches = 0;
}
