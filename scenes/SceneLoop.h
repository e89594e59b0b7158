#pragma once

#include <cstdint>

class Engine;
class Platform;
class Scene;

// Runs one scene at a time: each frame measures the elapsed time, polls input and
// lets the live scene update and draw; when the scene ends, destroys it and builds
// the one g_nextScene names.
class SceneLoop {
 public:
  using SceneMaker = Scene* (*)(int code);

  // The longest step a scene ever sees: a stall is simulated as this much time, and
  // the conversations' timing relies on it.
  static constexpr float kMaxFrameTime = 0.1f;  // seconds

  SceneLoop(Engine& engine, Platform& platform, SceneMaker makeScene);
  ~SceneLoop();
  SceneLoop(const SceneLoop&) = delete;
  SceneLoop& operator=(const SceneLoop&) = delete;

  // Builds the first scene (code 0).
  void start();
  // One pass of the loop.
  void runFrame();
  // Frames while g_running holds, then saveAndTearDown.
  void run();
  // The loop's end: saves the table and destroys the live scene.
  void saveAndTearDown();

  Scene* scene() const { return scene_; }
  // The dt handed to the last update, after the clamps (0 when the clock went back).
  float lastFrameTime() const { return lastFrameTime_; }

 private:
  float measureFrameTime();

  Engine& engine_;
  Platform& platform_;
  SceneMaker makeScene_;
  Scene* scene_ = nullptr;
  bool timing_ = false;
  float previousTicks_ = 0.0f;  // milliseconds
  float lastFrameTime_ = 0.0f;
};
