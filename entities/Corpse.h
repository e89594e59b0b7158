#pragma once

#include "scenes/Entity.h"

// What a person leaves when it dies: lies a while, blinks out, and meanwhile stops
// bullets. People walk through it.
class Corpse : public Entity {
 public:
  Corpse(int sprite, int x, int y);

  bool update(float dt) override;
  void draw() override;
  void drawShadow() override;

  int sprite;
  float lifeTime = kLifeTime;  // s left

  static constexpr float kLifeTime = 2.6f;     // s
  static constexpr float kBlinkFrom = 0.8f;    // s left when the blinking starts
  static constexpr float kBlinkPeriod = 0.2f;  // s
  static constexpr float kBlinkShown = 0.1f;   // s of each period it shows

 private:
  bool shown() const;
};
