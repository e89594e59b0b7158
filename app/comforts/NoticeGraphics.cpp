#include "app/comforts/NoticeGraphics.h"

#include "engine/Engine.h"
#include "engine/Font.h"

void NoticeGraphics::beginFrame() {
  shiftX_ = shiftY_ = 0.0f;
  GraphicsLayer::beginFrame();
}

void NoticeGraphics::translate(float x, float y) {
  shiftX_ += x;
  shiftY_ += y;
  GraphicsLayer::translate(x, y);
}

void NoticeGraphics::endFrame() {
  if (!notice_.empty()) drawNotice();
  GraphicsLayer::endFrame();
}

// Outlined like the game's own texts. The font draws through whichever back end it
// is given; for the notice that is the one below this, so nothing above sees it.
void NoticeGraphics::drawNotice() {
  if (!g_font.loaded()) return;
  Graphics& below = *inner();
  Graphics* gameSide = g_font.graphics();
  g_font.useGraphics(&below);
  below.translate(-shiftX_, -shiftY_);
  const float scale = Engine::kTextScale;
  const float x = kRight - g_font.textWidth(notice_) * scale;
  g_font.drawOutlined(notice_, scale, x, kTop, kOpacity);
  below.setColor(1, 1, 1, 1);
  below.translate(shiftX_, shiftY_);
  g_font.useGraphics(gameSide);
}
