// How much a frame of sprites and text costs the Engine, against an empty frame.
//
//   bench_engine                 headless, through the recording back end
//   bench_engine_gl              through OpenGL in a real window (run under Xvfb
//                                on a machine without a display)
//
// Both print figures and never fail. They run in a scratch folder holding a made-up
// font of 95 glyphs; sprite images are whatever "images/" holds there (nothing, so
// sprites draw untextured: the cost measured is the Engine's and the driver's).

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/headless/ScriptedPlatform.h"
#include "engine/headless/SilentAudio.h"
#include "tests/unit/FontBuilder.h"

#ifdef BENCH_WITH_GL
#include "engine/desktop/GlGraphics.h"
#include "engine/desktop/SdlPlatform.h"
#else
#include "engine/headless/RecordingGraphics.h"
#endif

namespace {

constexpr int kSprites = 100;
constexpr int kLines = 60;

// Moves into a fresh folder holding "dbd8.glf": codes 32..126 on a 128 x 64 texture.
std::string enterScratchWithFont() {
  char pattern[] = "/tmp/dezudodi-bench-XXXXXX";
  const std::string scratch = mkdtemp(pattern);
  std::filesystem::current_path(scratch);
  FontBuilder font = FontBuilder::uniform(32, 126, 0, 0);
  font.texWidth = 128;
  font.texHeight = 64;
  font.glyphs.clear();
  for (int code = 32; code <= 126; ++code) font.add(static_cast<float>(4 + code % 4), 8);
  if (!font.write("dbd8.glf")) std::printf("could not write the font; text will cost nothing\n");
  return scratch;
}

void drawSprites(Engine& engine) {
  for (int i = 0; i < kSprites; ++i)
    engine.drawSprite(6 + i % 42, (i * 37) % 320, (i * 53) % 240, i % 5 == 0 ? 0.5f : 1.0f);
}

void drawLines(Engine& engine) {
  static const TextAlign kAligns[] = {TextAlign::Left, TextAlign::Centre, TextAlign::Right};
  for (int i = 0; i < kLines; ++i)
    engine.drawText("SCORE 0012345  WAVE 3", 160, 4 + i * 4, kAligns[i % 3], i % 4 == 0 ? 0.5f : 1.0f);
}

// Microseconds per frame of `body`: the best mean of three runs of `frames` frames,
// so a busy moment of the machine does not count.
double timeFrames(Engine& engine, int frames, const std::function<void()>& body,
                  const std::function<void()>& afterFrame) {
  double best = 0;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      engine.beginFrame();
      body();
      engine.endFrame();
      afterFrame();
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    const double mean = spent.count() / frames;
    if (run == 0 || mean < best) best = mean;
  }
  return best;
}

void report(Engine& engine, int frames, const std::function<void()>& afterFrame) {
  const auto nothing = [] {};
  timeFrames(
      engine, frames / 10,
      [&] {
        drawSprites(engine);
        drawLines(engine);
      },
      afterFrame);  // warm up
  const double empty = timeFrames(engine, frames, nothing, afterFrame);
  const double sprites = timeFrames(
      engine, frames, [&] { drawSprites(engine); }, afterFrame);
  const double lines = timeFrames(
      engine, frames, [&] { drawLines(engine); }, afterFrame);
  const double full = timeFrames(
      engine, frames,
      [&] {
        drawSprites(engine);
        drawLines(engine);
      },
      afterFrame);
  std::printf("frames per figure: %d; font loaded: %s\n", frames, g_font.loaded() ? "yes" : "no");
  std::printf("empty frame                    %9.1f us\n", empty);
  std::printf("%3d sprites                    %9.1f us  (+%.1f, %.3f us each)\n", kSprites, sprites,
              sprites - empty, (sprites - empty) / kSprites);
  std::printf("%3d text lines                 %9.1f us  (+%.1f, %.3f us each)\n", kLines, lines,
              lines - empty, (lines - empty) / kLines);
  std::printf("%3d sprites + %d text lines    %9.1f us  (+%.1f)\n", kSprites, kLines, full, full - empty);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 0;
  const std::string scratch = enterScratchWithFont();
  ScriptedPlatform scripted;
  SilentAudio silence;
#ifdef BENCH_WITH_GL
  if (SdlPlatform::openWindow(SdlPlatform::WindowRequest()) != SdlPlatform::OpenResult::kOpened) {
    std::printf("no window: run under a display or xvfb-run\n");
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
  }
  GlGraphics::setUpState();
  GlGraphics graphics(GlGraphics::pathFromEnvironment());
  Engine engine(scripted, graphics, silence);
  std::printf("OpenGL through SDL, 640 x 480 window\n");
  report(engine, frames > 0 ? frames : 300, [] {});
  SdlPlatform::shutDown();
#else
  RecordingGraphics graphics;
  Engine engine(scripted, graphics, silence);
  std::printf("headless, recording back end (cleared every frame, as the headless runner does)\n");
  report(engine, frames > 0 ? frames : 3000, [&graphics] { graphics.clearDrawn(); });
#endif
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return 0;
}
