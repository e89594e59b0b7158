#include "replay/DrawHashGraphics.h"

#include "replay/GameChecksum.h"

// Headless, every texture "loads": the game cannot tell the difference.
unsigned DrawHashGraphics::loadTexture(const std::string& path) {
  return inner_ != nullptr ? inner_->loadTexture(path) : nextTexture_++;
}

void DrawHashGraphics::beginFrame() {
  if (inner_ != nullptr) inner_->beginFrame();
}

void DrawHashGraphics::endFrame() {
  hash_ = GameChecksum::mixInt(hash_, -1);
  if (inner_ != nullptr) inner_->endFrame();
}

void DrawHashGraphics::setNearestFilter() {
  if (inner_ != nullptr) inner_->setNearestFilter();
}

void DrawHashGraphics::uploadLuminanceAlpha(unsigned name, int width, int height,
                                            const unsigned char* texels) {
  if (inner_ != nullptr) inner_->uploadLuminanceAlpha(name, width, height, texels);
}

void DrawHashGraphics::translate(float x, float y) {
  hash_ = GameChecksum::mixFloat(GameChecksum::mixFloat(hash_, x), y);
  if (inner_ != nullptr) inner_->translate(x, y);
}

void DrawHashGraphics::setColor(float r, float g, float b, float a) {
  if (inner_ != nullptr) inner_->setColor(r, g, b, a);
}

void DrawHashGraphics::bindTexture(unsigned name) {
  if (inner_ != nullptr) inner_->bindTexture(name);
}

void DrawHashGraphics::setBlend(Blend blend) {
  if (inner_ != nullptr) inner_->setBlend(blend);
}

void DrawHashGraphics::beginQuads() {
  if (inner_ != nullptr) inner_->beginQuads();
}

void DrawHashGraphics::vertex(float s, float t, float x, float y) {
  if (inner_ != nullptr) inner_->vertex(s, t, x, y);
}

void DrawHashGraphics::endQuads() {
  if (inner_ != nullptr) inner_->endQuads();
}

void DrawHashGraphics::noteSprite(int id, int x, int y, float alpha) {
  const int values[] = {id, x, y};
  hash_ = GameChecksum::mix(hash_, values, sizeof values);
  hash_ = GameChecksum::mixFloat(hash_, alpha);
  if (inner_ != nullptr) inner_->noteSprite(id, x, y, alpha);
}

void DrawHashGraphics::noteText(const std::string& text, int x, int y, TextAlign align, float alpha) {
  const int values[] = {x, y, static_cast<int>(align)};
  hash_ = GameChecksum::mixText(hash_, text);
  hash_ = GameChecksum::mix(hash_, values, sizeof values);
  hash_ = GameChecksum::mixFloat(hash_, alpha);
  if (inner_ != nullptr) inner_->noteText(text, x, y, align, alpha);
}
