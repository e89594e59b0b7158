// Sprites, sound effects and music as the Engine hands them to its back ends.

#include <gtest/gtest.h>

#include "TestWorld.h"

using Blend = Graphics::Blend;
using Quad = RecordingGraphics::Quad;

namespace {

// Checks one corner's texture coordinates s,t and position x,y. SCOPED_TRACE tags any failure with
// the corner index.
void expectCorner(const Quad& quad, int i, float s, float t, float x, float y) {
  SCOPED_TRACE(i);
  EXPECT_EQ(quad.corners[i].s, s);
  EXPECT_EQ(quad.corners[i].t, t);
  EXPECT_EQ(quad.corners[i].x, x);
  EXPECT_EQ(quad.corners[i].y, y);
}

}  // namespace

TEST_F(Headless, ConstructionLoadsFontThenSpritesThenSamplesInTableOrder) {
  // The font texture is filtered nearest along with all 47 sprite textures.
  EXPECT_EQ(world.graphics.nearestFilterCalls, 1 + kSpriteCount);
  ASSERT_EQ(world.graphics.loadedPaths.size(), static_cast<std::size_t>(kSpriteCount));
  for (int id = 1; id <= kSpriteCount; ++id) {
    // loadedPaths counts from 0 while sprite ids start at 1, so id 0 is not a sprite.
    EXPECT_EQ(world.graphics.loadedPaths[id - 1], kSpriteFiles[id].path);
    EXPECT_EQ(world.engine.sprites[id].width, kSpriteFiles[id].width);
    EXPECT_EQ(world.engine.sprites[id].blend, kSpriteFiles[id].blend);
  }
  ASSERT_EQ(world.audio.samplePaths.size(), static_cast<std::size_t>(kSoundCount));
  EXPECT_EQ(world.audio.samplePaths[sound::kDeath], "sounds/death.wav");
  EXPECT_FALSE(world.engine.musicPlaying());
  EXPECT_EQ(world.engine.musicPath, "");
}

TEST_F(Headless, SpriteIsOneQuadAroundItsCentreAndResetsTheColour) {
  world.engine.drawSprite(sprite::kReticule, 100, 50, 1.0f);

  ASSERT_EQ(world.graphics.quads.size(), 1u);
  const Quad& quad = world.graphics.quads[0];
  // The reticule is 16 by 16, half 8 each way, around 100,50, giving x from 92 to 108 and y from
  // 42 to 58. The corners run top-right, bottom-right, bottom-left, top-left.
  expectCorner(quad, 0, 1, 0, 108, 42);
  expectCorner(quad, 1, 1, 1, 108, 58);
  expectCorner(quad, 2, 0, 1, 92, 58);
  expectCorner(quad, 3, 0, 0, 92, 42);
  EXPECT_EQ(quad.texture, world.engine.sprites[sprite::kReticule].texture);
  EXPECT_EQ(quad.blend, Blend::kAlpha);
  // After the sprite is drawn, the colour alpha is set back to opaque.
  EXPECT_EQ(world.graphics.color[3], 1.0f);
}

TEST_F(Headless, HalfSizesShiftSoOddSizesLoseTheirHalfUnit) {
  world.engine.sprites[sprite::kBullet].width = 5;   // half 2
  world.engine.sprites[sprite::kBullet].height = 7;  // half 3
  world.engine.drawSprite(sprite::kBullet, -10, 0, 1.0f);
  ASSERT_EQ(world.graphics.quads.size(), 1u);
  // Halves come from a shift, so 5 gives 2 and 7 gives 3. The corners are -10 + 2 = -8 and -10 - 2
  // = -12 across, and -3 and 3 down.
  expectCorner(world.graphics.quads[0], 0, 1, 0, -8, -3);
  expectCorner(world.graphics.quads[0], 2, 0, 1, -12, 3);
}

TEST_F(Headless, BlendFollowsTheModeUnlessTheSpriteIsFaded) {
  struct Case {
    int blendMode;
    float alpha;
    Blend expected;
  };
  // Mode 0 draws unblended, mode 1 with alpha and mode 2 additively. An alpha below 1 in mode 0 or
  // 2 switches to alpha blending. The alpha itself always reaches the quad's colour.
  const Case cases[] = {
      {0, 1.0f, Blend::kOff},
      {0, 0.5f, Blend::kAlpha},
      {1, 1.0f, Blend::kAlpha},
      {1, 0.0f, Blend::kAlpha},
      {2, 1.0f, Blend::kAdditive},
      {2, 0.999f, Blend::kAlpha},  // any fade at all means ordinary alpha blending
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.blendMode << " alpha " << c.alpha);
    world.graphics.clearDrawn();
    world.engine.sprites[sprite::kGrass].blend = c.blendMode;
    world.engine.drawSprite(sprite::kGrass, 0, 0, c.alpha);
    ASSERT_EQ(world.graphics.quads.size(), 1u);
    EXPECT_EQ(world.graphics.quads[0].blend, c.expected);
    EXPECT_EQ(world.graphics.quads[0].color[3], c.alpha);
    EXPECT_EQ(world.graphics.color[3], 1.0f);
  }
}

TEST_F(Headless, IdsOutsideTheTableDrawNothing) {
  // The valid ids run from 1 to kSpriteCount, so 0, a negative id and one past the end all draw
  // nothing.
  for (int id : {0, -1, kSpriteCount + 1}) world.engine.drawSprite(id, 10, 10, 1.0f);
  EXPECT_TRUE(world.graphics.quads.empty());
  EXPECT_TRUE(world.graphics.sprites.empty());
}

TEST_F(Headless, PlainSoundDrawsNoNumberAndPlaysAtTheSamplesRate) {
  // A variance of 0 takes no random numbers and plays at the sample's own 44100 Hz.
  world.engine.playSound(sound::kBlip, 0);
  EXPECT_EQ(Random::count(), 0u);
  ASSERT_EQ(world.audio.playbacks.size(), 1u);
  EXPECT_EQ(world.audio.playbacks[0].path, "sounds/blip.wav");
  EXPECT_EQ(world.audio.playbacks[0].rateHz, 44100);
}

TEST_F(Headless, VariedSoundDrawsSignThenOffset) {
  struct Case {
    int variance;
    int sign;
    int offset;
    int expectedRate;
  };
  // Traces from 44100 Hz. Sign 1 adds 1000, giving 45100, and sign 2 subtracts it. 7000 modulo
  // 6000 is 1000. Sign 0 subtracts 11999, giving 32101. 24000 modulo 12000 is 0, leaving 44100.
  const Case cases[] = {
      {6000, 1, 1000, 45100},    // odd: up
      {6000, 2, 1000, 43100},    // even: down
      {6000, 3, 7000, 45100},    // the offset is taken modulo the variance
      {12000, 0, 11999, 32101},  // just inside the widest death cry
      {12000, 5, 24000, 44100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "variance " << c.variance << " draws " << c.sign << ", " << c.offset);
    world.audio.playbacks.clear();
    Random::resetCount();
    Random::script({c.sign, c.offset});
    world.engine.playSound(sound::kGunshot2, c.variance);
    // Exactly two draws per varied sound: the sign first, then the offset.
    EXPECT_EQ(Random::count(), 2u);
    ASSERT_EQ(world.audio.playbacks.size(), 1u);
    EXPECT_EQ(world.audio.playbacks[0].rateHz, c.expectedRate);
  }
}

TEST(SoundWithoutSample, StillDrawsBothNumbersSoTheGameStaysInStep) {
  TestWorld world;
  // A sample that failed to load is silent but must not shift the random sequence.
  world.engine.samples[sound::kDeath] = 0;
  Random::script({1, 2});
  world.engine.playSound(sound::kDeath, 12000);
  EXPECT_EQ(Random::count(), 2u);
  EXPECT_TRUE(world.audio.playbacks.empty());
}

TEST_F(Headless, SameTrackAskedAgainKeepsPlayingWithoutReopening) {
  // Opening a track sets the stream volume to 192.
  world.engine.playMusic("sounds/slick.mp3");
  world.engine.playMusic("sounds/slick.mp3");
  EXPECT_EQ(world.audio.streamsOpened, std::vector<std::string>{"sounds/slick.mp3"});
  EXPECT_EQ(world.audio.playingStream, "sounds/slick.mp3");
  EXPECT_EQ(world.audio.streamVolume, 192);
  EXPECT_EQ(world.audio.streamsClosed, 0);
  EXPECT_TRUE(world.engine.musicPlaying());
}

TEST_F(Headless, AnotherTrackClosesTheOldOneFirstAndSilenceClosesIt) {
  world.engine.playMusic("sounds/slick.mp3");
  world.engine.playMusic("sounds/killertech.mp3");
  EXPECT_EQ(world.audio.streamsClosed, 1);
  EXPECT_EQ(world.audio.playingStream, "sounds/killertech.mp3");

  // The empty path means silence: the current stream is closed and musicPath cleared.
  world.engine.playMusic("");
  EXPECT_EQ(world.audio.streamsClosed, 2);
  EXPECT_EQ(world.audio.playingStream, "");
  EXPECT_FALSE(world.engine.musicPlaying());
  EXPECT_EQ(world.engine.musicPath, "");
}

TEST_F(Headless, SilenceWhileSilentDoesNothing) {
  world.engine.playMusic("");
  // With nothing playing, silence opens and closes nothing.
  EXPECT_TRUE(world.audio.streamsOpened.empty());
  EXPECT_EQ(world.audio.streamsClosed, 0);
  EXPECT_FALSE(world.engine.musicPlaying());
}

TEST_F(Headless, TrackThatCannotOpenIsRememberedAndNotRetried) {
  world.audio.missingFiles.insert("sounds/slick.mp3");
  world.engine.playMusic("sounds/slick.mp3");
  EXPECT_FALSE(world.engine.musicPlaying());
  // The failed path is still kept as musicPath, so an identical request is taken as already
  // handled and is not reopened.
  EXPECT_EQ(world.engine.musicPath, "sounds/slick.mp3");

  world.engine.playMusic("sounds/slick.mp3");
  EXPECT_EQ(world.audio.streamsOpened.size(), 1u);

  // Only another request in between makes it try again.
  world.engine.playMusic("");
  world.engine.playMusic("sounds/slick.mp3");
  EXPECT_EQ(world.audio.streamsOpened.size(), 2u);
  // No close is counted, because no stream ever opened.
  EXPECT_EQ(world.audio.streamsClosed, 0);
}
