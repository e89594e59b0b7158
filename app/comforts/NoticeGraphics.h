#pragma once

#include <string>

#include "engine/Graphics.h"

// Passes the game's drawing on to another back end and lays one short line of its
// own over each finished frame: a notice such as "music 70%". It sits below
// whatever fingerprints the game's drawing, so the notice is never part of what a
// replay must draw again, and it is drawn after the scene, so no designed text moves.
class NoticeGraphics : public Graphics {
 public:
  explicit NoticeGraphics(Graphics& inner) : inner_(inner) {}

  // The line to show from now on; "" for none.
  void setNotice(const std::string& text) { notice_ = text; }
  const std::string& notice() const { return notice_; }

  void beginFrame() override;
  void endFrame() override;
  unsigned loadTexture(const std::string& path) override { return inner_.loadTexture(path); }
  void setNearestFilter() override { inner_.setNearestFilter(); }
  void uploadLuminanceAlpha(unsigned name, int width, int height, const unsigned char* texels) override {
    inner_.uploadLuminanceAlpha(name, width, height, texels);
  }
  void translate(float x, float y) override;
  void setColor(float r, float g, float b, float a) override { inner_.setColor(r, g, b, a); }
  void bindTexture(unsigned name) override { inner_.bindTexture(name); }
  void setBlend(Blend blend) override { inner_.setBlend(blend); }
  void beginQuads() override { inner_.beginQuads(); }
  void vertex(float s, float t, float x, float y) override { inner_.vertex(s, t, x, y); }
  void endQuads() override { inner_.endQuads(); }
  void noteSprite(int id, int x, int y, float alpha) override { inner_.noteSprite(id, x, y, alpha); }
  void noteText(const std::string& text, int x, int y, TextAlign align, float alpha) override {
    inner_.noteText(text, x, y, align, alpha);
  }

  // The notice's top-right corner on the 320x240 screen, clear of the heads-up display.
  static constexpr int kRight = 316;  // units
  static constexpr int kTop = 236;
  static constexpr float kOpacity = 0.9f;

 private:
  void drawNotice();

  Graphics& inner_;
  std::string notice_;
  float shiftX_ = 0.0f;  // the camera's translation this frame, undone for the notice
  float shiftY_ = 0.0f;
};
