#pragma once

#include <string>
#include <vector>

#include "TestWorld.h"
#include "entities/Cursor.h"
#include "entities/Human.h"
#include "scenes/Ground.h"
#include "scenes/Scene.h"

// A scene with a ground and a reticule but no rules: what people, bullets and the
// small entities need around them outside a Game.
class Field : public Scene {
 public:
  explicit Field(Ground* field = new Ground(640, 480)) {
    ground = field;
    cursor = new Cursor();
    add(cursor);
    cursor->setOwnerRef(&cursor);
  }
  ~Field() override { delete ground; }
};

// A person with nothing of its own: what every person does, without a kind's rules.
class Bystander : public Human {
 public:
  Bystander(int spriteBase, int x, int y, bool startProtected) : Human(spriteBase, x, y, startProtected) {}
  Kind kind() const override { return spriteBase == sprite::kCivvieFamily ? Kind::kCivvie : Kind::kKrasnyk; }
};

// Helpers over the headless world for tests that drive scenes frame by frame.
struct Frames {
  TestWorld& world;

  // Puts the pointer at a logical screen point (window pixels are twice as many, y down).
  void pointAt(int x, int y) { world.platform.moveMouse(2 * x, 2 * (240 - y)); }
  // Polls the queued input and runs the scene `count` times.
  void run(Scene& scene, float dt, int count = 1) {
    for (int i = 0; i < count; ++i) {
      world.poll();
      scene.update(dt);
    }
  }
  // Sounds played so far, by file.
  std::vector<std::string> sounds() const {
    std::vector<std::string> paths;
    for (const auto& playback : world.audio.playbacks) paths.push_back(playback.path);
    return paths;
  }
  int spritesDrawn(int id) const {
    int count = 0;
    for (const auto& draw : world.graphics.sprites) count += draw.id == id ? 1 : 0;
    return count;
  }
};

// Entities of one class in a scene, in list order.
template <class T>
std::vector<T*> all(const Scene& scene) {
  std::vector<T*> found;
  for (Entity* entity : scene.entities)
    if (auto* match = dynamic_cast<T*>(entity)) found.push_back(match);
  return found;
}
