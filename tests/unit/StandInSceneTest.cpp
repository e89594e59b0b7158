/*
 * Drives a StandInScene in a headless world one frame at a time, as the game loop does: poll the
 * queued input, update the scene, clear the recorded sprites, then draw. Each check therefore sees
 * only the last frame's draw calls. The tests cover the scene's starting cast and draw order, the
 * marks that clicks and key presses leave, and how the marine's target, facing and bullets follow
 * a clicked point.
 */
#include "FieldWorld.h"
#include "entities/Bullet.h"
#include "entities/Human.h"
#include "entities/Player.h"
#include "scenes/StandInScene.h"

namespace {

class StandInSceneTest : public Headless {
 protected:
  // The recorded sprites are cleared between update and draw, so after a frame they hold only what
  // that frame drew.
  void frame(float dt = 0.05f) {
    world.poll();
    scene.update(dt);
    world.graphics.clearDrawn();
    scene.draw();
  }
  StandInScene scene;
  Frames frames{world};
};

TEST_F(StandInSceneTest, AMarineAmongStrollersOnAField) {
  ASSERT_NE(scene.player, nullptr);
  ASSERT_NE(scene.cursor, nullptr);
  ASSERT_NE(scene.ground, nullptr);
  EXPECT_TRUE(scene.ground->visible);
  EXPECT_GE(all<Human>(scene).size(), 4u);
  frame();
  // The floor first, the people over it.
  EXPECT_EQ(world.graphics.sprites.front().id, sprite::kGrass);
  EXPECT_GT(frames.spritesDrawn(sprite::kShadow), 3);
}

TEST_F(StandInSceneTest, ClicksAndKeysLeaveMarksOverEverything) {
  frames.pointAt(100, 50);
  world.platform.buttonDown(button::kLeft);
  world.platform.keyDown(key::kSpace);
  world.platform.keyDown(key::kW);
  frame();
  ASSERT_GE(world.graphics.sprites.size(), 3u);
  const auto& drawn = world.graphics.sprites;
  // The last three sprites drawn are the marks: the click's first, at the pointer, then two along
  // the key row, each one kKeyRowStep further on.
  const auto& click = drawn[drawn.size() - 3];
  EXPECT_EQ(click.id, StandInScene::kMarkSprite);
  EXPECT_EQ(click.x, 100);
  EXPECT_EQ(click.y, 50);
  for (int i = 0; i < 2; ++i) {
    const auto& mark = drawn[drawn.size() - 2 + i];
    EXPECT_EQ(mark.id, StandInScene::kMarkSprite);
    EXPECT_EQ(mark.x, StandInScene::kKeyRowStart + StandInScene::kKeyRowStep * i);
    EXPECT_EQ(mark.y, StandInScene::kKeyRowY);
  }
  EXPECT_EQ(scene.keyMarks(), 2);
  // Held, not pressed again: no new marks.
  frame();
  EXPECT_EQ(frames.spritesDrawn(StandInScene::kMarkSprite), 3);
}

TEST_F(StandInSceneTest, TheMarineWalksToAClickAndShoots) {
  // Twelve frames of 0.05 s make 0.6 s.
  for (int i = 0; i < 12; ++i) frame();  // past its first half second
  frames.pointAt(250, 120);
  world.platform.buttonDown(button::kLeft);
  world.platform.buttonDown(button::kRight);
  // The reticule is drawn last, so it is also updated after the marine, who reads
  // it one frame late.
  frame();
  frame();
  EXPECT_EQ(scene.player->targetX, 250.0f);
  EXPECT_EQ(scene.player->targetY, 120.0f);
  EXPECT_EQ(scene.player->facing, Human::kFacingRight);
  EXPECT_GE(all<Bullet>(scene).size(), 1u);
  world.platform.buttonUp(button::kRight);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_GT(scene.player->x, 170.0f);
}

}  // namespace
