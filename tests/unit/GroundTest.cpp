/*
 * Tests a Ground's bounds, its tiled drawing and its fade from one floor tile to another. A sized
 * Ground is a game field that covers its whole rectangle, while a default Ground is the fixed menu
 * strip and draws nothing. update lowers fade toward the Game's groundTile, or toward grass when
 * there is no game, and swaps the tile once fade drops below zero. While a fade is running, draw
 * puts each tile down twice.
 */
#include <vector>

#include "FieldWorld.h"
#include "entities/Cursor.h"
#include "entities/Player.h"
#include "scenes/Game.h"
#include "scenes/Ground.h"
#include "scenes/ScoreTable.h"

namespace {

using Sprite = RecordingGraphics::SpriteDraw;

TEST(GroundBounds, GameFieldAndMenuStrip) {
  struct Case {
    Ground ground;
    int left, right, bottom, top;
  };
  Ground tallMenu;
  tallMenu.height = 999;  // the strip does not follow the height
  const std::vector<Case> cases = {
      {Ground(640, 480), 0, 640, 0, 480},
      {Ground(100, 70), 0, 100, 0, 70},
      {Ground(), 0, 320, 114, 180},
      {tallMenu, 0, 320, 114, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ground.width);
    EXPECT_EQ(c.ground.left(), c.left);
    EXPECT_EQ(c.ground.right(), c.right);
    EXPECT_EQ(c.ground.bottom(), c.bottom);
    EXPECT_EQ(c.ground.top(), c.top);
  }
}

class GroundTest : public Headless {
 protected:
  const std::vector<Sprite>& drawn() { return world.graphics.sprites; }
};

// Tiles are 128 units with their positions at the tile centres, 64 + 128·i. The count rounds up:
// 480 / 128 = 3.75 gives 4 rows, and a 100 × 100 field still gets one tile.
TEST_F(GroundTest, TilesColumnByColumnRoundingUp) {
  Ground(640, 480).draw();
  ASSERT_EQ(drawn().size(), 20u);  // 5 columns x 4 rows, covering 640 x 512
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 4; ++r) {
      // The index c * 4 + r checks that columns are the outer loop and rows the inner one.
      const Sprite& tile = drawn()[c * 4 + r];
      EXPECT_EQ(tile.id, sprite::kGrass);
      EXPECT_EQ(tile.x, 64 + 128 * c);
      EXPECT_EQ(tile.y, 64 + 128 * r);
      EXPECT_EQ(tile.alpha, 1.0f);
    }
  }
  world.graphics.clearDrawn();
  Ground(100, 100).draw();
  ASSERT_EQ(drawn().size(), 1u);
  EXPECT_EQ(drawn()[0].x, 64);
  EXPECT_EQ(drawn()[0].y, 64);
}

TEST_F(GroundTest, MenuGroundDrawsNothing) {
  Ground().draw();
  EXPECT_TRUE(drawn().empty());
}

// Level 3, wave 0 in kGetReady makes groundTile sand. Each 0.5 s update takes 0.25 off fade, so
// the full fade takes two seconds.
TEST_F(GroundTest, GameTurnsTheFloorToSandOverTwoSeconds) {
  Game game;
  Ground& ground = *game.ground;
  game.level = 3;
  game.state = Game::kGetReady;
  // Fade reaches exactly 0 here without passing it, so the tile has not swapped yet.
  for (float expected : {0.75f, 0.5f, 0.25f, 0.0f}) {
    ground.update(0.5f);
    EXPECT_EQ(ground.tile, sprite::kGrass);
    EXPECT_EQ(ground.fade, expected);
  }
  world.graphics.clearDrawn();
  ground.draw();
  // Each tile twice: the new one opaque, the old one over it at the fade.
  ASSERT_EQ(drawn().size(), 40u);
  EXPECT_EQ(drawn()[0].id, sprite::kSand);
  EXPECT_EQ(drawn()[0].alpha, 1.0f);
  EXPECT_EQ(drawn()[1].id, sprite::kGrass);
  // Even at fade 0 the old grass is still drawn, at alpha 0, over the new sand.
  EXPECT_EQ(drawn()[1].alpha, 0.0f);
  EXPECT_EQ(drawn()[1].x, drawn()[0].x);
  EXPECT_EQ(drawn()[1].y, drawn()[0].y);

  ground.update(0.5f);  // below 0: the swap
  EXPECT_EQ(ground.tile, sprite::kSand);
  EXPECT_EQ(ground.fade, 1.0f);
  // Once the tile equals the target, fade stays at 1.
  ground.update(0.5f);
  EXPECT_EQ(ground.fade, 1.0f);
}

// There is no Game here, so grass is the target and a sand floor starts fading toward it.
TEST_F(GroundTest, OutsideAGameTheTargetIsGrass) {
  Ground ground(128, 128);
  ground.tile = sprite::kSand;
  ground.update(0.5f);
  EXPECT_EQ(ground.fade, 0.75f);
  ground.draw();
  ASSERT_EQ(drawn().size(), 2u);
  EXPECT_EQ(drawn()[0].id, sprite::kGrass);
  EXPECT_EQ(drawn()[1].id, sprite::kSand);
  EXPECT_EQ(drawn()[1].alpha, 0.75f);
}

// Sand starts at level 3, wave 0 in kGetReady and holds for every later wave and level. Level 3 in
// kLevelIntro at wave 0 is still grass.
TEST_F(GroundTest, FloorTurnsToSandAtTheFirstGetReadyOfTheFourthLevel) {
  Game game;
  struct Case {
    int level, wave, state, tile;
  };
  const Case cases[] = {
      {0, 0, Game::kLevelIntro, sprite::kGrass}, {2, 2, Game::kBonus, sprite::kGrass},
      {3, 0, Game::kLevelIntro, sprite::kGrass}, {3, 0, Game::kGetReady, sprite::kSand},
      {3, 1, Game::kLevelIntro, sprite::kSand},  {4, 0, Game::kLevelIntro, sprite::kSand},
  };
  for (const Case& c : cases) {
    game.level = c.level;
    game.wave = c.wave;
    game.state = c.state;
    EXPECT_EQ(game.groundTile(), c.tile) << c.level << "/" << c.wave << "/" << c.state;
  }
}

}  // namespace
