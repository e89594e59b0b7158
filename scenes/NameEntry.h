#pragma once

#include "engine/Globals.h"
#include "scenes/Scene.h"

// Where the player types a name for a result that made the table. Return ends it;
// the entry goes into the table, and the file, when the scene is destroyed, so a
// window closed while typing still keeps the result.
class NameEntry : public Scene {
 public:
  NameEntry();
  ~NameEntry() override;
  bool update(float dt) override;
  void draw() override;
  int code() const override { return scene_code::kNameEntry; }

  static constexpr int kFirstTypedKey = 32;    // space
  static constexpr int kLastTypedKey = 122;    // z

 private:
  void typeKeys();
  void eraseLast();
};
