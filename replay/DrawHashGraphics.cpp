/*
 * Each override folds its arguments into hash_ with GameChecksum's mixers, then passes the call on
 * to GraphicsLayer, so the fingerprint follows the order of the calls.
 */
#include "replay/DrawHashGraphics.h"

#include "replay/GameChecksum.h"

void DrawHashGraphics::endFrame() {
  // The -1 marks each frame boundary, so the same calls split differently across frames give a
  // different hash.
  hash_ = GameChecksum::mixInt(hash_, -1);
  GraphicsLayer::endFrame();
}

void DrawHashGraphics::translate(float x, float y) {
  hash_ = GameChecksum::mixFloat(GameChecksum::mixFloat(hash_, x), y);
  GraphicsLayer::translate(x, y);
}

void DrawHashGraphics::noteSprite(int id, int x, int y, float alpha) {
  const int values[] = {id, x, y};
  // id, x and y go in as the raw bytes of the int array, and alpha after them.
  hash_ = GameChecksum::mix(hash_, values, sizeof values);
  hash_ = GameChecksum::mixFloat(hash_, alpha);
  GraphicsLayer::noteSprite(id, x, y, alpha);
}

void DrawHashGraphics::noteText(const std::string& text, int x, int y, TextAlign align, float alpha) {
  const int values[] = {x, y, static_cast<int>(align)};
  hash_ = GameChecksum::mixText(hash_, text);
  hash_ = GameChecksum::mix(hash_, values, sizeof values);
  hash_ = GameChecksum::mixFloat(hash_, alpha);
  GraphicsLayer::noteText(text, x, y, align, alpha);
}
