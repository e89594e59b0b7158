#include "scenes/SceneLoop.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Platform.h"
#include "scenes/Scene.h"
#include "scenes/ScoreTable.h"

SceneLoop::SceneLoop(Engine& engine, Platform& platform, SceneMaker makeScene)
    : engine_(engine), platform_(platform), makeScene_(makeScene) {}

SceneLoop::~SceneLoop() { delete scene_; }

void SceneLoop::start() { scene_ = makeScene_(scene_code::kMenu); }

float SceneLoop::measureFrameTime() {
  if (!timing_) {
    previousTicks_ = static_cast<float>(platform_.ticks());
    timing_ = true;
  }
  const float now = static_cast<float>(platform_.ticks());
  const float dt = (now - previousTicks_) * 0.001f;
  // A second reading, not `now`: the game has always read the clock twice here, so
  // the moment between the two readings never counts toward any frame, and every
  // replay holds both readings. Reading once would play every recorded replay back
  // differently.
  previousTicks_ = static_cast<float>(platform_.ticks());
  return dt;
}

void SceneLoop::runFrame() {
  float dt = measureFrameTime();
  engine_.pollInput();
  engine_.beginFrame();
  // A clock that steps back (the wall clock set back, or the tick count wrapping after
  // 49.7 days) would hand the scene millions of seconds backwards: no time passed.
  if (dt < 0.0f) dt = 0.0f;
  if (dt > kMaxFrameTime) dt = kMaxFrameTime;
  lastFrameTime_ = dt;
  if (scene_->update(dt)) {
    scene_->draw();
    engine_.endFrame();
    return;
  }
  // The frame in which a scene ends draws nothing; the old scene is gone before
  // the next one is built, so exactly one exists at a time.
  delete scene_;
  scene_ = nullptr;
  scene_ = makeScene_(g_nextScene);
}

void SceneLoop::run() {
  while (g_running) runFrame();
  saveAndTearDown();
}

void SceneLoop::saveAndTearDown() {
  saveScores();
  delete scene_;
  scene_ = nullptr;
}
