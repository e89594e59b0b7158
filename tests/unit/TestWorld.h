#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "engine/headless/RecordingAudio.h"
#include "engine/headless/RecordingGraphics.h"
#include "engine/headless/ScriptedPlatform.h"

// The game's machine with no machine behind it: a scripted platform, recording
// graphics and audio, and an Engine on them installed as g_engine.
struct TestWorld {
  ScriptedPlatform platform;
  RecordingGraphics graphics;
  RecordingAudio audio;
  Engine engine{platform, graphics, audio};

  TestWorld() {
    g_engine = &engine;
    g_running = true;
    g_nextScene = scene_code::kMenu;
    g_sovietCampaign = false;
    Random::seed(1);
    Random::resetCount();
  }
  ~TestWorld() {
    g_engine = nullptr;
    Random::script({});
  }

  // Polls the queued events as the loop does at the top of a frame.
  void poll() { engine.pollInput(); }
};

// A test whose body runs with a TestWorld installed.
class Headless : public ::testing::Test {
 protected:
  TestWorld world;
};
