#pragma once

#include "engine/Globals.h"
#include "scenes/Scene.h"
#include "scenes/ScoreTable.h"

// The ten best results, each with a little figure of its side that cheers or
// turns; the last game's row pulses. Escape, space or a click returns to the menu.
class HighScore : public Scene {
 public:
  HighScore();
  bool update(float dt) override;
  void draw() override;
  int code() const override { return scene_code::kHighScore; }

  float figureSpeed[kScoreRows];   // 0.9 to just under 1.1
  float figurePhase[kScoreRows];   // seconds of animation, grows with time
  int figureTurns[kScoreRows];     // 0 cheers, 1 turns

  static constexpr float kRowOpacity = 0.7f;
  static constexpr int kFirstRowY = 145;  // logical units
  static constexpr int kRowStep = 12;

 private:
  void drawRow(int row) const;
  void drawFigure(int row, int rowY) const;
};
