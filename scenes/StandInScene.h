#pragma once

#include <vector>

#include "scenes/Scene.h"

// A plain first scene until the title menu exists: a field with the marine, who
// walks (left button, arrows, WASD) and shoots (right button), among a few strolling
// people. Every left click also leaves a mark where it landed and every key press
// adds a mark to a row along the top, drawn over everything, so the window shows
// that input arrives. Escape goes to the high-score screen.
class StandInScene : public Scene {
 public:
  StandInScene();
  ~StandInScene() override;
  bool update(float dt) override;
  void draw() override;

  int keyMarks() const { return keyMarks_; }

  static constexpr int kMarkSprite = 47;
  static constexpr int kKeyRowY = 228;  // logical units
  static constexpr int kKeyRowStart = 10;
  static constexpr int kKeyRowStep = 12;

 private:
  struct Mark {
    int x;
    int y;
  };
  void markInput();
  void keepCrowd(float dt);
  // index: alternates the kinds.
  void addStroller(int index);

  std::vector<Mark> marks_;
  int keyMarks_ = 0;
  float crowdTimer_ = 0.0f;
};
