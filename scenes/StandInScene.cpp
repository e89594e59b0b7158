#include "scenes/StandInScene.h"

#include "app/Globals.h"
#include "engine/Engine.h"
#include "scenes/Entity.h"

namespace {
class Mark : public Entity {
 public:
  Mark(int x, int y) : Entity(x, y) {}
  bool update(float) override { return true; }
  void draw() override {
    g_engine->drawSprite(StandInScene::kMarkSprite, static_cast<int>(x), static_cast<int>(y), 1.0f);
  }
};
}  // namespace

StandInScene::StandInScene() = default;

bool StandInScene::update(float dt) {
  Scene::update(dt);
  if (g_engine->buttonPressed(button::kLeft)) add(new Mark(g_engine->mouseX(), g_engine->mouseY()));
  for (int k = 0; k < key::kCount; ++k) {
    if (!g_engine->keyPressed(k)) continue;
    add(new Mark(kKeyRowStart + kKeyRowStep * (keyMarks_ % 25), kKeyRowY));
    ++keyMarks_;
  }
  return true;
}

void StandInScene::draw() {
  g_engine->drawSprite(sprite::kMenuBackground, 256, 128, 1.0f);
  Scene::draw();
  g_engine->drawSprite(sprite::kReticule, g_engine->mouseX(), g_engine->mouseY(), 1.0f);
}
