// The layers on the Graphics and Audio seams change the calls they are for and pass
// every other one on unchanged, so a call the seam gains reaches the back end below.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/comforts/NoticeGraphics.h"
#include "engine/headless/RecordingAudio.h"
#include "engine/headless/RecordingGraphics.h"
#include "engine/headless/ScriptedPlatform.h"
#include "replay/DrawHashGraphics.h"
#include "replay/ReplayAudio.h"
#include "replay/ReplayAudioRecorder.h"
#include "replay/ReplayRecorder.h"

namespace {

// One of every drawing call the seam has.
void drawEverything(Graphics& g) {
  // Eight bytes: two per texel for the 2 by 2 luminance-alpha upload below.
  const unsigned char texels[] = {1, 2, 3, 4, 5, 6, 7, 8};
  g.beginFrame();
  const unsigned texture = g.loadTexture("images/player_d.tga");
  g.setNearestFilter();
  g.uploadLuminanceAlpha(1, 2, 2, texels);
  g.translate(3.5f, -2.0f);
  g.setColor(0.25f, 0.5f, 0.75f, 1.0f);
  g.bindTexture(texture);
  g.setBlend(Graphics::Blend::kAdditive);
  g.noteSprite(7, 10, 20, 0.5f);
  g.noteText("wave 2", 160, 120, TextAlign::Centre, 1.0f);
  g.beginQuads();
  g.vertex(0, 0, 1, 2);
  g.vertex(1, 0, 3, 2);
  g.vertex(1, 1, 3, 4);
  g.vertex(0, 1, 1, 4);
  g.endQuads();
  g.endFrame();
}

// Compares the counters, paths, texels, translation and bound texture in full. For quads, sprites
// and texts it compares only their counts and a sample of the first quad's and first text's
// fields.
void expectSameDrawing(const RecordingGraphics& through, const RecordingGraphics& direct) {
  EXPECT_EQ(through.framesBegun, direct.framesBegun);
  EXPECT_EQ(through.framesShown, direct.framesShown);
  EXPECT_EQ(through.loadedPaths, direct.loadedPaths);
  EXPECT_EQ(through.nearestFilterCalls, direct.nearestFilterCalls);
  EXPECT_EQ(through.uploadedTexels, direct.uploadedTexels);
  EXPECT_EQ(through.translation[0], direct.translation[0]);
  EXPECT_EQ(through.translation[1], direct.translation[1]);
  EXPECT_EQ(through.boundTexture, direct.boundTexture);
  ASSERT_EQ(through.quads.size(), direct.quads.size());
  EXPECT_EQ(through.quads[0].blend, direct.quads[0].blend);
  EXPECT_EQ(through.quads[0].color[1], direct.quads[0].color[1]);
  EXPECT_EQ(through.quads[0].corners[2].x, direct.quads[0].corners[2].x);
  ASSERT_EQ(through.sprites.size(), direct.sprites.size());
  ASSERT_EQ(through.texts.size(), direct.texts.size());
  EXPECT_EQ(through.texts[0].text, direct.texts[0].text);
}

// Each layer wraps its own RecordingGraphics. Drawing everything through the layer must leave the
// same record as drawing straight into one, so every call the layer leaves unchanged reaches the
// back end below.
TEST(GraphicsLayers, PassOnEveryCallTheyDoNotChange) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Graphics>(RecordingGraphics&)> make;
  };
  // DrawHashGraphics takes a pointer to the layer below; NoticeGraphics takes a reference.
  const Case cases[] = {
      {"draw fingerprint", [](RecordingGraphics& below) { return std::make_unique<DrawHashGraphics>(&below); }},
      {"notice, none shown", [](RecordingGraphics& below) { return std::make_unique<NoticeGraphics>(below); }},
  };
  RecordingGraphics direct;
  drawEverything(direct);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingGraphics below;
    const std::unique_ptr<Graphics> layer = c.make(below);
    drawEverything(*layer);
    expectSameDrawing(below, direct);
  }
}

// Built with no layer below, DrawHashGraphics still hands out a nonzero texture id for each path,
// and different ids for different paths.
TEST(GraphicsLayers, WithNothingBelowEveryTextureLoadsUnderItsOwnName) {
  DrawHashGraphics nowhere;
  const unsigned first = nowhere.loadTexture("images/a.tga");
  const unsigned second = nowhere.loadTexture("images/b.tga");
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
}

// One of every sound call the seam has.
void playEverything(Audio& a) {
  const Audio::Sample shot = a.loadSample("sounds/shot.wav");
  a.playSample(shot, 30000);
  const Audio::Stream music = a.openStream("sounds/slick.mp3");
  a.playStream(music, 200);
  a.setLevels(0.3f, 0.6f);
  a.closeStream(music);
}

// Each audio layer wraps its own RecordingAudio. The back end must see the sample path, one
// playback at 30000 Hz, the stream at volume 200, one close and both levels exactly as given.
TEST(AudioLayers, PassOnEveryCallTheyDoNotChangeThePlayersLevelsIncluded) {
  ScriptedPlatform machine;
  ReplayRecorder recorder(machine);  // not recording: it only hears the answers
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Audio>(RecordingAudio&)> make;
  };
  // The recorder is captured by reference and shared across cases, but only the first case uses
  // it; ReplayAudio gets a null second argument and must still pass every call down.
  const Case cases[] = {
      {"answers noted", [&](RecordingAudio& below) { return std::make_unique<ReplayAudioRecorder>(below, recorder); }},
      {"playback's own answers", [](RecordingAudio& below) { return std::make_unique<ReplayAudio>(below, nullptr); }},
  };
  RecordingAudio direct;
  playEverything(direct);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingAudio below;
    const std::unique_ptr<Audio> layer = c.make(below);
    playEverything(*layer);
    EXPECT_EQ(below.samplePaths, direct.samplePaths);
    ASSERT_EQ(below.playbacks.size(), 1u);
    EXPECT_EQ(below.playbacks[0].rateHz, 30000);
    EXPECT_EQ(below.streamsOpened, direct.streamsOpened);
    EXPECT_EQ(below.streamVolume, 200);
    EXPECT_EQ(below.streamsClosed, 1);
    EXPECT_EQ(below.musicLevel, 0.3f);
    EXPECT_EQ(below.effectsLevel, 0.6f);
  }
}

}  // namespace
