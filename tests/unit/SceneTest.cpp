#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "scenes/Entity.h"
#include "scenes/EntityRef.h"
#include "scenes/Scene.h"

namespace {

// What happened to the probes, in order: "u:a" update of a, "d:a" destruction,
// "s:a" shadow, "w:a" draw.
std::vector<std::string> g_log;

class Probe : public Entity {
 public:
  Probe(std::string name, int y = 0, float bias = 0.0f) : Entity(0, y, bias), name(std::move(name)) {}
  ~Probe() override { g_log.push_back("d:" + name); }
  bool update(float) override {
    g_log.push_back("u:" + name);
    if (onUpdate) onUpdate();
    return alive;
  }
  void draw() override { g_log.push_back("w:" + name); }
  void drawShadow() override { g_log.push_back("s:" + name); }

  std::string name;
  bool alive = true;
  std::function<void()> onUpdate;
};

class SceneTest : public Headless {
 protected:
  SceneTest() { g_log.clear(); }
  Probe* add(const std::string& name, int y = 0, float bias = 0.0f) {
    auto* probe = new Probe(name, y, bias);
    scene.add(probe);
    return probe;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (Entity* e : scene.entities) out.push_back(e ? static_cast<Probe*>(e)->name : "null");
    return out;
  }
  Scene scene;
};

using Log = std::vector<std::string>;

TEST_F(SceneTest, UpdatePassRemovesInPlaceAndCompactsInOrder) {
  Probe* a = add("a");
  Probe* b = add("b");
  add("c");
  Probe* d = add("d");
  // b removes d (ahead of it) while a dies on its own; both slots are null until the pass ends.
  a->alive = false;
  b->onUpdate = [&] {
    scene.remove(d);
    EXPECT_EQ(names(), (Log{"null", "b", "c", "null"}));
    EXPECT_FALSE(scene.contains(d));
  };
  EXPECT_TRUE(scene.update(0.016f));
  EXPECT_EQ(g_log, (Log{"u:a", "d:a", "u:b", "d:d", "u:c"}));
  EXPECT_EQ(names(), (Log{"b", "c"}));
}

TEST_F(SceneTest, EntitiesAddedDuringThePassAreUpdatedInIt) {
  Probe* spawner = add("spawner");
  spawner->onUpdate = [&] {
    if (scene.entities.size() > 1) return;
    add("flash")->alive = false;  // a short-lived effect: updated once, then gone
    add("bullet");
  };
  scene.update(0.016f);
  EXPECT_EQ(g_log, (Log{"u:spawner", "u:flash", "d:flash", "u:bullet"}));
  EXPECT_EQ(names(), (Log{"spawner", "bullet"}));
}

TEST_F(SceneTest, DrawSortsByDepthAndDrawsAllShadowsFirst) {
  add("low", 10);
  add("high", 100);
  add("cursor", 95, 16.0f);  // key 16 - 95 = -79 lies between -100 and -10
  scene.draw();
  EXPECT_EQ(g_log, (Log{"s:high", "s:cursor", "s:low", "w:high", "w:cursor", "w:low"}));
  // The stored order is the drawing order, so the next pass updates in it.
  EXPECT_EQ(names(), (Log{"high", "cursor", "low"}));
}

TEST(SceneLifetime, DestroysFrontToBackAndClearsOwnerReferences) {
  g_log.clear();
  Entity* owned = nullptr;
  {
    Scene scene;
    EXPECT_EQ(g_scene, &scene);
    auto* first = new Probe("first");
    scene.add(first);
    scene.add(new Probe("second"));
    owned = first;
    first->setOwnerRef(&owned);
    // Each destructor runs with the rest of the list still in place.
    auto* third = new Probe("third");
    scene.add(third);
  }
  EXPECT_EQ(g_log, (Log{"d:first", "d:second", "d:third"}));
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(g_scene, nullptr);
}

TEST(SceneLifetime, SceneIsLiveBeforeTheDerivedConstructorRuns) {
  struct Derived : Scene {
    Derived() : seenInConstructor(g_scene) {}
    Scene* seenInConstructor;
  };
  Derived scene;
  EXPECT_EQ(scene.seenInConstructor, &scene);
}

TEST_F(SceneTest, RemoveOfNullOrStrangerOnlyDestroys) {
  add("a");
  scene.remove(nullptr);
  scene.remove(new Probe("stranger"));
  EXPECT_EQ(g_log, (Log{"d:stranger"}));
  EXPECT_EQ(names(), (Log{"a"}));
}

// Every instance lives in the same storage, as a recycled heap block would.
class Recycled : public Entity {
 public:
  Recycled() : Entity(0, 0) {}
  bool update(float) override { return true; }
  void draw() override {}
  static void* operator new(std::size_t) { return storage; }
  static void operator delete(void*) {}
  alignas(16) static unsigned char storage[256];
};
alignas(16) unsigned char Recycled::storage[256];
static_assert(sizeof(Recycled) <= sizeof(Recycled::storage), "storage too small");

TEST_F(SceneTest, StaleReferenceIsNotFooledByANewEntityAtTheSameAddress) {
  auto* first = new Recycled;
  scene.add(first);
  EntityRef<Recycled> partner(first);
  EXPECT_EQ(partner.get(), first);

  scene.remove(first);
  scene.update(0.0f);
  auto* second = new Recycled;
  scene.add(second);
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));  // same address, different entity
  EXPECT_TRUE(scene.contains(second));  // the bare pointer check is fooled...
  EXPECT_EQ(partner.get(), nullptr);    // ...the reference is not
  EXPECT_FALSE(partner.refersTo(second));
  EXPECT_EQ(EntityRef<Recycled>(second).get(), second);
  scene.remove(second);
}

}  // namespace

// People at the same depth keep their list order when the scene sorts for drawing:
// the list order is also the next update's order, so a sort that shuffled ties
// would make the game's course depend on the C++ library it was built with.
TEST_F(SceneTest, DrawKeepsTheListOrderOfEntitiesAtTheSameDepth) {
  constexpr int kCrowd = 40;  // more than a sort handles by simple insertion
  for (int i = 0; i < kCrowd; ++i) add("p" + std::to_string(i), 100 - (i % 3));  // three shared depths
  // Farther up the field (larger y) is drawn first; ties in the order they were added.
  Log byDepth;
  for (int depth = 100; depth >= 98; --depth)
    for (int i = 0; i < kCrowd; ++i)
      if (100 - (i % 3) == depth) byDepth.push_back("p" + std::to_string(i));
  scene.draw();
  EXPECT_EQ(names(), byDepth);
}
