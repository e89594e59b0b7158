#pragma once

#include "scenes/Scene.h"

// A plain first scene until the title menu exists: the reticule follows the mouse,
// every left click leaves a mark where it landed and every key press adds a mark
// to a row along the top, so the window shows that input arrives.
class StandInScene : public Scene {
 public:
  StandInScene();
  bool update(float dt) override;
  void draw() override;

  int keyMarks() const { return keyMarks_; }

  static constexpr int kMarkSprite = 47;
  static constexpr int kKeyRowY = 228;      // logical units
  static constexpr int kKeyRowStart = 10;
  static constexpr int kKeyRowStep = 12;

 private:
  int keyMarks_ = 0;
};
