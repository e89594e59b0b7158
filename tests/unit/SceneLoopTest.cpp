#include <cstdint>
#include <vector>

#include "ScratchDir.h"
#include "TestWorld.h"
#include "scenes/Scene.h"
#include "scenes/SceneLoop.h"
#include "scenes/SceneMaker.h"

namespace {

// A scene that remembers each dt it was handed and ends when told.
struct Timed : Scene {
  explicit Timed(int code) : code_(code) { ++built; }
  ~Timed() override { ++destroyed; }
  bool update(float dt) override {
    steps.push_back(dt);
    if (endNow) g_nextScene = nextCode;
    return !endNow;
  }
  int code() const override { return code_; }
  int code_;
  std::vector<float> steps;
  bool endNow = false;
  int nextCode = 0;
  static int built;
  static int destroyed;
};
int Timed::built = 0;
int Timed::destroyed = 0;

Scene* makeTimed(int code) { return new Timed(code); }

class SceneLoopTest : public Headless {
 protected:
  SceneLoopTest() {
    Timed::built = 0;
    Timed::destroyed = 0;
    world.platform.setTicks(1000);
    loop.start();
  }
  Timed& live() { return *static_cast<Timed*>(loop.scene()); }
  ScratchDir scratch;  // shut-down writes the score table
  SceneLoop loop{world.engine, world.platform, makeTimed};
};

TEST_F(SceneLoopTest, FrameTimeIsMeasuredFromTicksAndClampedToATenth) {
  loop.runFrame();  // the first frame starts the clock: about no time has passed
  world.platform.advance(16);
  loop.runFrame();
  world.platform.advance(500);  // a stall
  loop.runFrame();
  world.platform.advance(100);
  loop.runFrame();
  const std::vector<float> expected = {0.0f, 0.016f, 0.1f, 0.1f};
  ASSERT_EQ(live().steps.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(live().steps[i], expected[i]) << i;
}

// The clock read at a frame's start and what the scene is handed.
struct ClockStep {
  const char* what;
  std::uint32_t from;  // milliseconds
  std::uint32_t to;
  float dt;  // seconds
};

const ClockStep kClockSteps[] = {
    {"steady", 5000, 5016, 0.016f},
    {"set back a second", 5000, 4000, 0.0f},
    {"set back to the start", 5000, 0, 0.0f},
    {"the 49.7-day tick wrap", 4294967290u, 10, 0.0f},
    {"a stall", 5000, 9000, 0.1f},
};

TEST_F(SceneLoopTest, AClockThatStepsBackPassesNoTimeAndAStallAtMostATenth) {
  for (const ClockStep& step : kClockSteps) {
    world.platform.setTicks(step.from);
    loop.runFrame();
    world.platform.setTicks(step.to);
    loop.runFrame();
    EXPECT_FLOAT_EQ(live().steps.back(), step.dt) << step.what;
    EXPECT_FLOAT_EQ(loop.lastFrameTime(), step.dt) << step.what;
  }
}

TEST_F(SceneLoopTest, FrameInWhichASceneEndsDrawsNothingAndBuildsTheNamedScene) {
  loop.runFrame();
  EXPECT_EQ(world.graphics.framesShown, 1);
  live().endNow = true;
  live().nextCode = scene_code::kHighScore;
  loop.runFrame();
  EXPECT_EQ(world.graphics.framesShown, 1);  // nothing of the ending frame is shown
  EXPECT_EQ(world.graphics.framesBegun, 2);
  EXPECT_EQ(Timed::destroyed, 1);
  EXPECT_EQ(Timed::built, 2);
  EXPECT_EQ(live().code(), scene_code::kHighScore);
  EXPECT_TRUE(live().steps.empty());
  loop.runFrame();
  EXPECT_EQ(world.graphics.framesShown, 2);
}

TEST_F(SceneLoopTest, CloseRequestFinishesTheFrameThenStops) {
  world.platform.requestClose();
  loop.run();
  // The frame that saw the request still updated, drew and swapped.
  EXPECT_EQ(world.graphics.framesShown, 1);
  EXPECT_EQ(Timed::destroyed, 1);
  EXPECT_EQ(loop.scene(), nullptr);
}

}  // namespace

namespace {

// The runner names the live screen and the autopilot finds its way by the code a
// scene gives; each screen the loop builds must give the code it was built for.
TEST_F(Headless, EveryScreenTheMakerBuildsSaysWhichItIs) {
  ScratchDir scratch;
  for (int code : {scene_code::kMenu, scene_code::kGame, scene_code::kHighScore, scene_code::kNameEntry}) {
    Scene* scene = makeScene(code);
    EXPECT_EQ(scene->code(), code);
    delete scene;
  }
}

}  // namespace
