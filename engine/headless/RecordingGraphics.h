#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Graphics.h"

// Graphics with no window: remembers what would have been drawn. Used by the tests
// and by the headless runner (which clears it every frame).
class RecordingGraphics : public Graphics {
 public:
  struct SpriteDraw {
    int id;
    int x;
    int y;
    float alpha;
  };
  struct TextDraw {
    std::string text;
    int x;
    int y;
    TextAlign align;
    float alpha;
  };
  struct Vertex {
    float s, t, x, y;
  };
  // Four vertices of one quad with the state they were drawn in.
  struct Quad {
    Vertex corners[4];
    float color[4];
    Blend blend;
    unsigned texture;
  };

  void beginFrame() override {
    ++framesBegun;
    translation[0] = translation[1] = 0.0f;
  }
  void endFrame() override { ++framesShown; }
  unsigned loadTexture(const std::string& path) override;
  void setNearestFilter() override { ++nearestFilterCalls; }
  void uploadLuminanceAlpha(unsigned name, int width, int height, const unsigned char* texels) override;
  void translate(float x, float y) override {
    translation[0] += x;
    translation[1] += y;
  }
  void setColor(float r, float g, float b, float a) override;
  void bindTexture(unsigned name) override { boundTexture = name; }
  void setBlend(Blend blend) override { this->blend = blend; }
  void beginQuads() override;
  void vertex(float s, float t, float x, float y) override;
  void endQuads() override;
  void noteSprite(int id, int x, int y, float alpha) override;
  void noteText(const std::string& text, int x, int y, TextAlign align, float alpha) override;

  // Forgets what was drawn (not the textures or the counters).
  void clearDrawn();

  // Paths whose textures fail to load.
  std::set<std::string> missingFiles;
  std::vector<std::string> loadedPaths;
  int nearestFilterCalls = 0;
  unsigned uploadedName = 0;
  int uploadedWidth = 0;
  int uploadedHeight = 0;
  std::vector<unsigned char> uploadedTexels;

  int framesBegun = 0;
  int framesShown = 0;
  int batches = 0;        // beginQuads/endQuads pairs
  float translation[2] = {0, 0};  // since the last beginFrame
  float color[4] = {1, 1, 1, 1};
  Blend blend = Blend::kOff;
  unsigned boundTexture = 0;
  std::vector<SpriteDraw> sprites;
  std::vector<TextDraw> texts;
  std::vector<Quad> quads;

 private:
  unsigned nextTexture_ = 1;
  std::vector<Vertex> pending_;
  bool inBatch_ = false;
};
