#pragma once

#include "scenes/Entity.h"

// The reticule: follows the mouse, in world units inside a Game. Scenes read its
// position as the mouse's.
class Cursor : public Entity {
 public:
  Cursor();

  bool update(float dt) override;
  void draw() override;

  static constexpr float kDepthBias = 16.0f;
  static constexpr int kStartX = 160;  // the centre of the logical screen
  static constexpr int kStartY = 120;
};
