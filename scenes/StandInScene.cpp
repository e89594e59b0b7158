#include "scenes/StandInScene.h"

#include "app/Globals.h"
#include "behaviour/Civvie.h"
#include "behaviour/Krasnyk.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "entities/Cursor.h"
#include "entities/Human.h"
#include "entities/Player.h"
#include "scenes/Ground.h"

namespace {
constexpr int kFieldWidth = 320;  // units: the field is the screen, no camera needed
constexpr int kFieldHeight = 240;
constexpr int kCrowd = 6;               // people besides the marine
constexpr float kCrowdInterval = 1.5f;  // s between newcomers while the crowd is short
constexpr int kKeyRowLength = 25;

// A knot of civilians close enough to talk, and an agitator among them, in the upper
// left, away from the marine: the field shows conversations and, sooner or later, a
// civilian turning.
struct Spot {
  int x;
  int y;
};
constexpr Spot kTalkers[] = {{50, 190}, {80, 200}, {70, 165}};
constexpr Spot kAgitator = {30, 205};

// Somebody of the civilians' or the enemies' kind who wanders about; protected for
// a moment when it arrives, like everybody new on a field.
class Stroller : public Human {
 public:
  Stroller(int family, int x, int y) : Human(family, x, y, true) {}
  bool update(float dt) override {
    restTime_ -= dt;
    if (restTime_ < 0.0f) {
      const float targetX = static_cast<float>(Random::draw() % (kFieldWidth - 20) + 10);
      const float targetY = static_cast<float>(Random::draw() % (kFieldHeight - 40) + 10);
      moveTo(targetX, targetY);
      restTime_ = static_cast<float>(Random::draw() % 4 + 2);
    }
    return Human::update(dt);
  }

 private:
  float restTime_ = 0.0f;  // s until it picks a new place to go
};

int countStrollers(const std::vector<Entity*>& entities) {
  int count = 0;
  for (Entity* entity : entities)
    if (dynamic_cast<Stroller*>(entity) != nullptr) ++count;
  return count;
}
}  // namespace

StandInScene::StandInScene() {
  ground = new Ground(kFieldWidth, kFieldHeight);
  cursor = new Cursor();
  add(cursor);
  cursor->setOwnerRef(&cursor);
  player = new Player(kFieldWidth / 2, kFieldHeight / 2, false);
  add(player);
  player->setOwnerRef(&player);
  for (int i = 0; i < kCrowd; ++i) addStroller(i);
  for (const Spot& spot : kTalkers) add(new Civvie(spot.x, spot.y, false));
  add(new Krasnyk(kAgitator.x, kAgitator.y));
}

StandInScene::~StandInScene() {
  delete ground;
  ground = nullptr;
}

bool StandInScene::update(float dt) {
  Scene::update(dt);
  markInput();
  // Escape leaves the field for the high-score screen, which comes back here.
  if (g_engine->keyPressed(key::kEscape)) {
    g_nextScene = scene_code::kHighScore;
    return false;
  }
  keepCrowd(dt);
  return true;
}

void StandInScene::markInput() {
  if (g_engine->buttonPressed(button::kLeft)) marks_.push_back({g_engine->mouseX(), g_engine->mouseY()});
  for (int k = 0; k < key::kCount; ++k) {
    if (!g_engine->keyPressed(k)) continue;
    marks_.push_back({kKeyRowStart + kKeyRowStep * (keyMarks_ % kKeyRowLength), kKeyRowY});
    ++keyMarks_;
  }
}

// Shot people are replaced one at a time, from alternating kinds, at the field's edge.
void StandInScene::keepCrowd(float dt) {
  crowdTimer_ -= dt;
  if (crowdTimer_ >= 0.0f) return;
  crowdTimer_ = kCrowdInterval;
  const int present = countStrollers(entities);
  if (present < kCrowd) addStroller(present);
}

void StandInScene::addStroller(int index) {
  const int family = index % 2 == 0 ? sprite::kCivvieFamily : sprite::kKrasnykFamily;
  const int x = Random::draw() % 2 == 0 ? 12 : kFieldWidth - 12;
  const int y = Random::draw() % (kFieldHeight - 60) + 20;
  add(new Stroller(family, x, y));
}

void StandInScene::draw() {
  ground->draw();
  Scene::draw();
  for (const Mark& mark : marks_) g_engine->drawSprite(kMarkSprite, mark.x, mark.y, 1.0f);
}
