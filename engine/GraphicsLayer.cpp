/*
 * Passes every Graphics call unchanged to the back end below when there is one. With none, drawing
 * and noting calls are dropped, and texture loads still return fresh names.
 */
#include "engine/GraphicsLayer.h"

void GraphicsLayer::beginFrame() {
  if (inner_ != nullptr) inner_->beginFrame();
}

void GraphicsLayer::endFrame() {
  if (inner_ != nullptr) inner_->endFrame();
}

unsigned GraphicsLayer::loadTexture(const std::string& path) {
  // With no back end, names count up from 1, one per load, skipping the 0 that Graphics returns
  // for an unreadable file, so every load looks like a success to the game.
  return inner_ != nullptr ? inner_->loadTexture(path) : nextTexture_++;
}

void GraphicsLayer::setNearestFilter() {
  if (inner_ != nullptr) inner_->setNearestFilter();
}

void GraphicsLayer::uploadLuminanceAlpha(unsigned name, int width, int height, const unsigned char* texels) {
  // Without a back end the texels are dropped, and the name is not checked against those
  // loadTexture handed out.
  if (inner_ != nullptr) inner_->uploadLuminanceAlpha(name, width, height, texels);
}

void GraphicsLayer::translate(float x, float y) {
  if (inner_ != nullptr) inner_->translate(x, y);
}

void GraphicsLayer::setColor(float r, float g, float b, float a) {
  if (inner_ != nullptr) inner_->setColor(r, g, b, a);
}

void GraphicsLayer::bindTexture(unsigned name) {
  if (inner_ != nullptr) inner_->bindTexture(name);
}

void GraphicsLayer::setBlend(Blend blend) {
  if (inner_ != nullptr) inner_->setBlend(blend);
}

void GraphicsLayer::beginQuads() {
  if (inner_ != nullptr) inner_->beginQuads();
}

void GraphicsLayer::vertex(float s, float t, float x, float y) {
  if (inner_ != nullptr) inner_->vertex(s, t, x, y);
}

void GraphicsLayer::endQuads() {
  if (inner_ != nullptr) inner_->endQuads();
}

void GraphicsLayer::noteSprite(int id, int x, int y, float alpha) {
  if (inner_ != nullptr) inner_->noteSprite(id, x, y, alpha);
}

void GraphicsLayer::noteText(const std::string& text, int x, int y, TextAlign align, float alpha) {
  if (inner_ != nullptr) inner_->noteText(text, x, y, align, alpha);
}
