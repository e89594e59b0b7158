// What a frame of the game costs, and what start-up costs, for ./bench. Prints
// figures and never fails.
//
//   bench_game step PEOPLE [FRAMES]   headless: one update and draw of a late Game
//                                     with PEOPLE people, as a share of a 60 Hz frame
//   bench_game frame [FRAMES]         in a real window (run under Xvfb): a late-game
//                                     frame (level 6, about 60 people, HUD, radar)
//                                     against the floor: clear, full-screen ground, swap
//   bench_game startup                start-up as the game does it, to the first drawn
//                                     Menu frame, then exit (timed from outside)
//   bench_game loop late              in a real window, the game's own frame loop and
//                                     pacing over the real back ends, on a late Game,
//                                     until closed (its CPU time is read from outside;
//                                     DEZUDODI_PACING=off runs it unpaced)
//
// Run it in a folder holding the data files for the window modes.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/comforts/FramePacer.h"
#include "behaviour/Civvie.h"
#include "behaviour/Krasnyk.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "engine/headless/ScriptedPlatform.h"
#include "engine/headless/SilentAudio.h"
#include "replay/DrawHashGraphics.h"
#include "replay/RecordedSession.h"
#include "replay/Replay.h"
#include "scenes/Game.h"
#include "scenes/Ground.h"
#include "scenes/SceneLoop.h"
#include "scenes/SceneMaker.h"
#include "scenes/ScoreTable.h"

#ifdef BENCH_WITH_GL
#include "engine/desktop/DesktopScreen.h"
#include "engine/desktop/DesktopSound.h"
#include "engine/desktop/GlGraphics.h"
#include "engine/desktop/SdlPlatform.h"
#include "tools/bench/StartupTimeline.h"
#include "tools/bench/TimelineAudio.h"
#include "tools/bench/TimelineGraphics.h"
#endif

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;      // s, the dt every measured frame gets
constexpr double kFrameBudget = 1000.0 / 60.0;  // ms of a 60 Hz frame
constexpr int kLateLevel = 5;                   // 0-based: shown as level 6, no banners
constexpr int kTimedRuns = 3;                   // runs of every timed figure; the best counts

// A Game well into the late levels: the field holds `people` people, one in six an
// agitator, the rest civilians, and the wave is being played.
Game* makeLateGame(int people) {
  Random::seed(2026);
  Game* game = new Game();
  game->level = kLateLevel;
  game->wave = 1;
  game->state = Game::kPlaying;
  game->stateTimer = -1.0f;
  for (int i = 1; i < people; ++i) {  // the marine is the first
    const int x = 40 + Random::draw() % 560;
    const int y = 40 + Random::draw() % 400;
    if (i % 6 == 0)
      game->add(new Krasnyk(x, y));
    else
      game->add(new Civvie(x, y, false));
  }
  return game;
}

// Mean milliseconds of `frame` over `frames` frames, the best of three runs.
double timeFrames(int frames, const std::function<void()>& frame, const std::function<void()>& reset) {
  double best = 0;
  for (int run = 0; run < kTimedRuns; ++run) {
    reset();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    const double mean = spent.count() / frames;
    if (run == 0 || mean < best) best = mean;
  }
  return best;
}

int humansIn(const Scene& scene) {
  int count = 0;
  for (const Entity* e : scene.entities) count += e->person() != nullptr;
  return count;
}

int step(int people, int frames) {
  ScriptedPlatform platform;
  DrawHashGraphics graphics;
  SilentAudio audio;
  Engine engine(platform, graphics, audio);
  g_engine = &engine;
  Game* game = nullptr;
  int peopleAtEnd = 0;
  const double ms = timeFrames(
      frames,
      [&] {
        engine.beginFrame();
        game->update(kFrameTime);
        game->draw();
        engine.endFrame();
      },
      [&] {
        delete game;
        game = makeLateGame(people);
      });
  peopleAtEnd = humansIn(*game);
  delete game;
  g_engine = nullptr;
  std::printf("headless step, %d people (%d after %d frames): %.3f ms = %.2f%% of a 16.7 ms frame\n", people,
              peopleAtEnd, frames, ms, 100.0 * ms / kFrameBudget);
  return 0;
}

#ifdef BENCH_WITH_GL
// Page faults the process has taken so far that the kernel served without reading a
// file: each is a page of memory mapped afresh.
long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

bool openWindow(bool syncToDisplay = false) {
  SdlPlatform::WindowRequest request;
  request.syncToDisplay = syncToDisplay;
  if (DesktopScreen::open(request) == SdlPlatform::OpenResult::kOpened) return true;
  std::printf("couldn't open a window\n");
  return false;
}

int frame(int frames) {
  if (!openWindow()) return 1;
  ScriptedPlatform platform;
  GlGraphics graphics(GlGraphics::pathFromEnvironment());
  SilentAudio audio;
  Engine engine(platform, graphics, audio);
  g_engine = &engine;
  Game* game = nullptr;
  const auto reset = [&] {
    delete game;
    game = makeLateGame(60);
  };
  const double floor = timeFrames(
      frames,
      [&] {
        engine.beginFrame();
        game->ground->draw();
        engine.endFrame();
      },
      reset);
  const unsigned long callsBefore = graphics.drawCalls();
  const long faultsBefore = minorFaults();
  const double late = timeFrames(
      frames,
      [&] {
        engine.beginFrame();
        game->update(kFrameTime);
        game->draw();
        engine.endFrame();
      },
      reset);
  const double callsPerFrame =
      static_cast<double>(graphics.drawCalls() - callsBefore) / (kTimedRuns * frames);
  const double faultsPerFrame = static_cast<double>(minorFaults() - faultsBefore) / (kTimedRuns * frames);
  const std::string renderer = GlGraphics::rendererName();
  const int people = humansIn(*game);
  delete game;
  g_engine = nullptr;
  SdlPlatform::shutDown();
  std::printf("window frame, floor (clear, ground, swap): %.3f ms\n", floor);
  std::printf(
      "window frame, late game (level %d, 60 people, %d at the end, HUD, radar): %.3f ms = %.2fx the floor\n",
      kLateLevel + 1, people, late, late / floor);
  std::printf("window frame, late game: %.1f draw calls a frame (%s drawing, %s)\n", callsPerFrame,
              GlGraphics::pathFromEnvironment() == GlGraphics::DrawPath::kBatched ? "batched" : "immediate",
              renderer.c_str());
  std::printf("window frame, late game: %.1f page faults a frame (pages of memory mapped afresh)\n",
              faultsPerFrame);
  return 0;
}

// The game's own start-up, in its order, up to the first Menu frame on screen, with
// a mark on the start-up timeline after each step.
int startup() {
  StartupTimeline::mark("main");
  if (!openWindow()) return 1;
  StartupTimeline::mark("window");
  DesktopSound sound;
  StartupTimeline::mark("sound-device");
  TimelineAudio audio(sound.audio());
  SdlPlatform platform;
  GlGraphics gl(GlGraphics::pathFromEnvironment());
  TimelineGraphics graphics(gl);
  {
    // As the game starts, but recording nothing: the bench's folder keeps no replay.
    RecordedSession session(platform, &graphics, audio);
    session.start("", "", Replay::kUnseeded);
    StartupTimeline::mark("scores");
    session.runFrame();
  }
  SdlPlatform::shutDown();
  StartupTimeline::mark("shut-down");
  return 0;
}

// The scene loop's first scene is a late Game instead of the Menu.
Scene* makeLateScene(int code) {
  return code == scene_code::kMenu ? makeLateGame(60) : makeScene(code);
}

int loop() {
  FramePacer pacer;
  if (!openWindow(pacer.on())) return 1;
  SdlPlatform platform;
  GlGraphics graphics(GlGraphics::pathFromEnvironment());
  SilentAudio audio;
  g_engine = new Engine(platform, graphics, audio);
  {
    SceneLoop scenes(*g_engine, platform, makeLateScene);
    scenes.start();
    while (g_running) {
      scenes.runFrame();
      pacer.frameDone();
    }
  }
  delete g_engine;
  g_engine = nullptr;
  SdlPlatform::shutDown();
  return 0;
}
#endif

int usage() {
  std::printf("usage: bench_game step PEOPLE [FRAMES] | frame [FRAMES] | startup | loop late\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string mode = argv[1];
  if (mode == "step" && argc >= 3) return step(std::atoi(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 2000);
#ifdef BENCH_WITH_GL
  if (mode == "frame") return frame(argc >= 3 ? std::atoi(argv[2]) : 600);
  if (mode == "startup") return startup();
  if (mode == "loop" && argc >= 3 && std::string(argv[2]) == "late") return loop();
#endif
  return usage();
}
