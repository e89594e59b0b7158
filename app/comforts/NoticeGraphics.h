#pragma once

#include <string>

#include "engine/GraphicsLayer.h"

// Passes the game's drawing on to another back end and lays one short line of its
// own over each finished frame: a notice such as "music 70%". It sits below
// whatever fingerprints the game's drawing, so the notice is never part of what a
// replay must draw again, and it is drawn after the scene, so no designed text moves.
class NoticeGraphics : public GraphicsLayer {
 public:
  explicit NoticeGraphics(Graphics& inner) : GraphicsLayer(&inner) {}

  // The line to show from now on; "" for none.
  void setNotice(const std::string& text) { notice_ = text; }
  const std::string& notice() const { return notice_; }

  void beginFrame() override;
  void endFrame() override;
  void translate(float x, float y) override;

  // The notice's top-right corner on the 320x240 screen, clear of the heads-up display.
  static constexpr int kRight = 316;  // units
  static constexpr int kTop = 236;
  static constexpr float kOpacity = 0.9f;

 private:
  void drawNotice();

  std::string notice_;
  float shiftX_ = 0.0f;  // the camera's translation this frame, undone for the notice
  float shiftY_ = 0.0f;
};
