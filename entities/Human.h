#pragma once

#include <string>

#include "entities/PhysicsEntity.h"

// The common base of the people on the field: walks to a target, faces where it
// goes, shoots, shows an icon over its head, answers messages and dies into a corpse.
// A protected person blinks and cannot die.
class Human : public PhysicsEntity {
 public:
  // spriteBase: the up-facing image of the person's kind (see the sprite ids).
  Human(int spriteBase, int x, int y, bool startProtected);

  // The only way to set the walk target; clamped into the scene's ground.
  void moveTo(float x, float y);
  // Turns toward a point; ties go up or down.
  void face(float x, float y);
  // Fires a bullet from the muzzle toward the point; rangeCut shortens the flight.
  void shoot(float targetX, float targetY, int rangeCut);
  // Shows an icon over the head after a short delay.
  void showEmote(int icon);

  bool update(float dt) override;
  void draw() override;
  void drawShadow() override;
  const Human* person() const override { return this; }

  // Which of the three people this is. The game's own rules tell them apart by their
  // classes; what watches the game from outside (the runner's autopilot) asks.
  enum class Kind { kMarine, kCivvie, kKrasnyk };
  virtual Kind kind() const = 0;

  // A message from another person (or from nobody: a null sender).
  virtual void receive(std::string message, Human* sender);
  // Dies into a corpse unless protected. When it takes effect this object is gone
  // before the call returns.
  virtual void die(Human* killer);

  float targetX;
  float targetY;
  int facing = kFacingDown;
  int spriteBase;
  float speed = 50.0f;     // units per second
  float invulnerableTime;  // s of protection left
  int emoteIcon = 0;
  float emoteTime = 0.0f;   // s until the icon is hidden
  float emoteDelay = 0.0f;  // s until the icon shows

  static constexpr int kFacingUp = 0;
  static constexpr int kFacingRight = 1;
  static constexpr int kFacingDown = 2;
  static constexpr int kFacingLeft = 3;

  static constexpr float kRadius = 6.5f;           // units
  static constexpr float kProtectionTime = 1.0f;   // s
  static constexpr int kSideMargin = 8;            // units kept from the left and right edges
  static constexpr int kTopMargin = 16;            // units kept from the top edge
  static constexpr float kBrakingTime = 0.2f;      // s of full speed within which a walker slows
  static constexpr float kBrakingRate = 5.0f;      // 1/s: speed per unit of distance when near
  static constexpr float kArrivedDistance = 5.0f;  // units
  static constexpr float kEmoteTime = 1.5f;        // s the icon lasts, delay included
  static constexpr float kEmoteDelay = 0.3f;       // s before the icon shows
  static constexpr float kEmoteFadeRate = 8.0f;    // 1/s: the icon fades in and out in 0.125 s
  static constexpr float kBlinkPeriod = 0.2f;      // s, while protected
  static constexpr float kBlinkShown = 0.1f;
  static constexpr int kBodyHeight = 8;    // units from the feet to the image's centre
  static constexpr int kEmoteHeight = 26;  // units from the feet to the icon's centre
  static constexpr int kShadowHeight = 1;
  static constexpr int kShotVariance = 6000;    // Hz of pitch variance
  static constexpr int kDeathVariance = 12000;  // Hz of pitch variance
  static constexpr int kCorpseImage = 4;        // first of the two corpse images, from the base
  static constexpr int kVictoryImage = 6;       // from the base, for the marine's and the enemy's kinds

 protected:
  // Shown unless the protection blinks it out this moment.
  bool shown() const;
  // The body's sprite base as the campaign dresses it: in the Soviet campaign the
  // marine and the enemy swap looks.
  int lookBase() const;
};
