/*
 * Tests the corpse, the puff and the cursor against a headless world whose graphics record each
 * draw. A Frames object on that world feeds mouse input. The corpse is checked for when it shows
 * and when it goes, and the puff for how it steps frames and carries leftover time. The cursor is
 * checked on screen and, while a Game exists, on the field.
 */
#include "FieldWorld.h"
#include "entities/Corpse.h"
#include "entities/Cursor.h"
#include "entities/Puff.h"
#include "scenes/Game.h"

namespace {

using Sprite = RecordingGraphics::SpriteDraw;

class SmallEntitiesTest : public Headless {
 protected:
  Frames frames{world};
};

TEST_F(SmallEntitiesTest, CorpseLiesStillThenBlinksWithItsShadow) {
  struct Case {
    float lifeTime;
    bool shown;
  };
  // Each lifeTime is a sample: drawn or not, with shadow and body always shown or hidden together.
  const Case cases[] = {{2.6f, true},   {0.81f, true}, {0.75f, false}, {0.65f, true},
                        {0.55f, false}, {0.45f, true}, {0.15f, false}, {0.05f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lifeTime);
    Corpse corpse(23, 50, 60);
    corpse.lifeTime = c.lifeTime;
    world.graphics.clearDrawn();
    corpse.drawShadow();
    corpse.draw();
    if (!c.shown) {
      EXPECT_TRUE(world.graphics.sprites.empty());
      continue;
    }
    ASSERT_EQ(world.graphics.sprites.size(), 2u);
    const Sprite& shadow = world.graphics.sprites[0];
    const Sprite& body = world.graphics.sprites[1];
    EXPECT_EQ(shadow.id, sprite::kShadow);
    // The shadow is drawn one unit below the corpse's y (60 to 61), and the body eight below (68).
    EXPECT_EQ(shadow.y, 61);
    EXPECT_EQ(body.id, 23);
    EXPECT_EQ(body.x, 50);
    EXPECT_EQ(body.y, 68);
  }
}

TEST_F(SmallEntitiesTest, CorpseGoesOnceItsTimeIsBelowZero) {
  Corpse corpse(10, 0, 0);
  EXPECT_EQ(corpse.lifeTime, 2.6f);
  // 2.6 minus 2.6 leaves exactly 0, which still counts as alive. Only a value below zero ends it.
  EXPECT_TRUE(corpse.update(2.6f));  // exactly 0 is still there
  EXPECT_FALSE(corpse.update(0.001f));
}

TEST_F(SmallEntitiesTest, PuffAdvancesOneFrameAtMostAndCarriesTheLostTime) {
  Puff puff(sprite::kBloodPuff, 3, 0.05f, 30, 40);
  auto shown = [&] {
    world.graphics.clearDrawn();
    puff.draw();
    return world.graphics.sprites.at(0).id;
  };
  // After 0.03 no frame has passed. After a second 0.03 the total of 0.06 exceeds 0.05, so the
  // shown sprite moves on by one.
  EXPECT_EQ(shown(), 39);
  EXPECT_TRUE(puff.update(0.03f));
  EXPECT_EQ(shown(), 39);
  EXPECT_TRUE(puff.update(0.03f));
  EXPECT_EQ(shown(), 40);
  // A long frame: one frame on, the rest owed.
  EXPECT_TRUE(puff.update(0.2f));
  EXPECT_EQ(shown(), 41);
  EXPECT_LT(puff.frameTimer, 0.0f);
  // The negative timer pushes the frame to 3 at once, even with no time passed, and update then
  // reports the puff finished.
  EXPECT_FALSE(puff.update(0.0f));  // the debt ends it at once
  EXPECT_EQ(puff.frame, 3);
}

TEST_F(SmallEntitiesTest, CursorFollowsTheMouseOnScreenOrOnTheField) {
  Cursor cursor;
  // Without input the cursor starts at 160,120.
  EXPECT_EQ(cursor.x, 160.0f);
  EXPECT_EQ(cursor.y, 120.0f);
  EXPECT_EQ(cursor.depthBias, 16.0f);

  frames.pointAt(10, 20);
  world.poll();
  EXPECT_TRUE(cursor.update(0.1f));
  EXPECT_EQ(cursor.x, 10.0f);
  EXPECT_EQ(cursor.y, 20.0f);

  // While a Game exists the cursor uses field coordinates, the mouse position plus the camera: 10
  // + 300 and 20 + 45.
  Game game;
  game.cameraX = 300;
  game.cameraY = 45;
  cursor.update(0.1f);
  EXPECT_EQ(cursor.x, 310.0f);
  EXPECT_EQ(cursor.y, 65.0f);
  world.graphics.clearDrawn();
  cursor.draw();
  EXPECT_EQ(world.graphics.sprites.at(0).id, sprite::kReticule);
  EXPECT_EQ(world.graphics.sprites.at(0).x, 310);
}

}  // namespace
