/*
 * Drives the marine of a fixture-owned Game whose state the tests set by hand, feeding keys, mouse
 * buttons and a pointer through the headless platform. Each test then reads back the walk target,
 * facing, bullets, recorded sounds, emote icon or drawn sprites. Tests that need a fresh marine
 * build a local Game and repoint marine before calling freeToAct, which only touches whatever
 * marine points at. Random::script fixes the draws behind cheer poses and kill icons, and g_game
 * and g_sovietCampaign are globals some tests change.
 */
#include <string>
#include <vector>

#include "FieldWorld.h"
#include "entities/Bullet.h"
#include "entities/Player.h"
#include "scenes/Game.h"

namespace {

using Sprite = RecordingGraphics::SpriteDraw;

// The marine in a Game of which only the fields matter here: the Game's rules are
// not running, the tests set its state.
class PlayerTest : public Headless {
 protected:
  // Clearing the playbacks drops the blip the fixture's own Player played when built, so
  // ItsBlipPlaysOnlyInAGame and every sound count start from nothing.
  PlayerTest() {
    marine = game.player;
    world.audio.playbacks.clear();
  }
  // Past its first half second, target on itself, able to shoot.
  void freeToAct() {
    // Negative rather than zero: ANewMarineStandsStillForHalfASecond shows cheerTime 0 already
    // frees the marine, but the gun waits until shootCooldown is below 0.
    marine->cheerTime = -1;
    marine->shootCooldown = -1;
  }
  // The keys stay down across every later frame until a keyUp, so one call covers a whole run.
  void hold(std::initializer_list<int> keys) {
    for (int k : keys) world.platform.keyDown(k);
  }
  // Counts bullets in the fixture's game only, so tests that play a local Game count shots by
  // sound instead.
  int bullets() const { return static_cast<int>(all<Bullet>(game).size()); }
  // Counts every gunshot recorded since the playbacks were last cleared, so the totals below are
  // cumulative.
  int shots() const {
    int count = 0;
    for (const auto& sound : frames.sounds()) count += sound == "sounds/gunshot2.wav" ? 1 : 0;
    return count;
  }

  // Members are built in declaration order, so the Game and its Player exist before the
  // constructor body reads game.player.
  Game game;
  Player* marine = nullptr;
  Frames frames{world};
};

// Both timers start at 0.5 s; three 0.125 s frames leave 0.125, so up and the pointer are ignored
// until the fourth.
TEST_F(PlayerTest, ANewMarineStandsStillForHalfASecond) {
  EXPECT_EQ(marine->shootCooldown, 0.5f);
  EXPECT_EQ(marine->cheerTime, 0.5f);
  frames.pointAt(10, 120);  // far to the left on screen: world (170, 240)
  hold({key::kUp});
  world.platform.buttonDown(button::kRight);
  frames.run(game, 0.125f, 3);
  EXPECT_EQ(marine->facing, Human::kFacingDown);
  EXPECT_EQ(marine->targetY, 240.0f);
  EXPECT_EQ(bullets(), 0);
  frames.run(game, 0.125f);  // cheerTime reaches 0: free, but the gun needs below 0
  EXPECT_EQ(marine->facing, Human::kFacingLeft);
  EXPECT_EQ(marine->targetY, 250.0f);
  EXPECT_EQ(bullets(), 0);
  frames.run(game, 0.125f);
  EXPECT_EQ(bullets(), 1);
}

// Only the Player built while g_game is set plays a blip: the second construction leaves the count
// at one.
TEST_F(PlayerTest, ItsBlipPlaysOnlyInAGame) {
  Player inGame(10, 10, false);
  EXPECT_EQ(frames.sounds(), (std::vector<std::string>{"sounds/blip_up.wav"}));
  g_game = nullptr;
  Player outside(10, 10, false);
  g_game = &game;
  EXPECT_EQ(frames.sounds().size(), 1u);
}

// When opposite keys are held, the one pressed later wins, and A/D and W/S pair with the arrows:
// right then A walks left, while up moves +10 on y.
TEST_F(PlayerTest, LaterKeysWin) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    float dx, dy;
  };
  const std::vector<Case> cases = {
      {"both arrows", {key::kLeft, key::kRight}, 10, 0},
      {"right arrow and A", {key::kRight, key::kA}, -10, 0},
      {"A and D", {key::kA, key::kD}, 10, 0},
      {"left arrow and D", {key::kLeft, key::kD}, 10, 0},
      {"both vertical arrows", {key::kDown, key::kUp}, 0, 10},
      {"up arrow and S", {key::kUp, key::kS}, 0, -10},
      {"S and W", {key::kS, key::kW}, 0, 10},
      {"diagonal", {key::kRight, key::kDown}, 10, -10},
      {"none", {}, 0, 0},
  };
  // Each case starts from a fresh Game at (320, 240), then releases its keys and polls so nothing
  // stays held into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game local;
    marine = local.player;
    freeToAct();
    for (int k : c.keys) world.platform.keyDown(k);
    frames.run(local, 0.01f);
    EXPECT_EQ(marine->targetX, 320 + c.dx);
    EXPECT_EQ(marine->targetY, 240 + c.dy);
    for (int k : c.keys) world.platform.keyUp(k);
    world.poll();
  }
}

// Off the field the left button blocks the keys too: with right held, the target stays at (320,
// 240).
TEST_F(PlayerTest, TheLeftButtonWalksToTheReticuleOnlyOnTheField) {
  freeToAct();
  hold({key::kRight});
  world.platform.buttonDown(button::kLeft);
  frames.pointAt(300, 10);
  game.cameraX = 400;  // reticule at world (700, 130): off the field
  frames.run(game, 0.01f);
  EXPECT_EQ(marine->targetX, 320.0f);  // neither walks nor lets the keys act
  EXPECT_EQ(marine->targetY, 240.0f);

  // At cameraX 340 the reticule lands on x 640, which still counts as on the field.
  game.cameraX = 340;  // (640, 130): the edge is on the field
  frames.run(game, 0.01f);
  EXPECT_EQ(marine->targetX, 632.0f);  // clamped like any walk target
  EXPECT_EQ(marine->targetY, 130.0f);
}

// Facing follows the reticule, not the walk: walking right with the pointer above gives kFacingUp,
// and a growing x shows the walk goes on.
TEST_F(PlayerTest, LooksAtTheReticuleWhateverItsWalk) {
  freeToAct();
  marine->moveTo(400, 240);  // walking right...
  frames.pointAt(160, 200);  // ...looking up at world (320, 320)
  frames.run(game, 0.1f);
  EXPECT_GT(marine->x, 320.0f);
  EXPECT_EQ(marine->facing, Human::kFacingUp);
}

TEST_F(PlayerTest, FiresAtMostOncePerFrameAndNotBefore90ms) {
  struct Case {
    float dt;
    int frames;
    int shots;
  };
  // 0.09 s after a shot: two frames of 1/16 s, but only one of 1/4 s.
  const Case cases[] = {{0.0625f, 8, 4}, {0.25f, 4, 4}, {0.03125f, 9, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    Game local;
    marine = local.player;
    freeToAct();
    frames.pointAt(160, 60);  // below: bullets fly away from everyone
    world.platform.buttonDown(button::kRight);
    frames.run(local, c.dt, c.frames);
    int shots = 0;
    for (const auto& sound : frames.sounds()) shots += sound == "sounds/gunshot2.wav" ? 1 : 0;
    EXPECT_EQ(shots, c.shots);
    // Clearing playbacks and releasing the button keep each case counting only its own shots.
    world.audio.playbacks.clear();
    world.platform.buttonUp(button::kRight);
    world.poll();
  }
}

TEST_F(PlayerTest, ShootsAtTheReticuleFromItsMuzzle) {
  freeToAct();
  frames.pointAt(160, 60);  // world (320, 180)
  world.platform.buttonDown(button::kRight);
  frames.run(game, 0.001f);
  ASSERT_EQ(bullets(), 1);
  const Bullet* bullet = all<Bullet>(game)[0];
  // From the down muzzle (319, 243) toward (320, 180); it has flown for one frame already.
  EXPECT_TRUE(bullet->firedByPlayer);
  // Parallel to (1, -63) written as a cross product, so no component is divided by; the next line
  // fixes the direction as upward.
  EXPECT_NEAR(bullet->vx * -63.0f, bullet->vy * 1.0f, 1e-2);
  EXPECT_LT(bullet->vy, 0.0f);
  // Muzzle plus one 0.001 s frame of flight.
  EXPECT_NEAR(bullet->x, 319.0f + bullet->vx * 0.001f, 1e-4);
  EXPECT_NEAR(bullet->y, 243.0f + bullet->vy * 0.001f, 1e-4);
}

// Runs the Game's wave-complete state by hand: 3.5 s, its message from 0.5 s on.
int applausesOverWaveComplete(Frames& frames, Game& game) {
  game.state = Game::kWaveComplete;
  game.stateTimer = 0.5f;
  game.stateTimeLeft = 3.5f;
  int applauses = 0;
  // Because the Game's rules are not running, the loop ages the state itself: 80 frames of 0.05 s
  // run past the 3.5 s, and the switch to kBonus lets the next call enter a new wave-complete
  // state.
  for (int i = 0; i < 80; ++i) {
    frames.world.audio.playbacks.clear();
    frames.run(game, 0.05f);
    for (const auto& sound : frames.sounds())
      applauses += sound == "sounds/applause.wav" || sound == "sounds/applause2.wav" ? 1 : 0;
    game.stateTimer -= 0.05f;
    game.stateTimeLeft -= 0.05f;
    if (game.stateTimeLeft < 0) game.state = Game::kBonus;
  }
  return applauses;
}

// Eighty frames spent in the state still give exactly one applause per call.
TEST_F(PlayerTest, CheersOncePerClearedWave) {
  freeToAct();
  EXPECT_EQ(applausesOverWaveComplete(frames, game), 1);
  EXPECT_EQ(applausesOverWaveComplete(frames, game), 1);
  g_game = nullptr;  // outside a game nothing is celebrated
  EXPECT_EQ(applausesOverWaveComplete(frames, game), 0);
  g_game = &game;
}

TEST_F(PlayerTest, TheLastWaveOfALevelGetsTheBigApplause) {
  struct Case {
    int level, wave;
    const char* sound;
  };
  // By these cases the big applause marks wave 0 at level 0, wave 1 at level 1 and wave 2 at
  // levels 3 and 6.
  const Case cases[] = {{0, 0, "sounds/applause2.wav"}, {1, 0, "sounds/applause.wav"},
                        {1, 1, "sounds/applause2.wav"}, {3, 1, "sounds/applause.wav"},
                        {3, 2, "sounds/applause2.wav"}, {6, 2, "sounds/applause2.wav"}};
  game.state = Game::kWaveComplete;
  // A negative stateTimer puts the wave-complete message already on screen, so the first frame can
  // start a cheer.
  game.stateTimer = -0.1f;
  for (const Case& c : cases) {
    game.level = c.level;
    game.wave = c.wave;
    // Each case readies the marine to cheer again, so its single frame holds exactly one applause.
    marine->cheerTime = -1;
    world.audio.playbacks.clear();
    frames.run(game, 0.01f);
    EXPECT_EQ(frames.sounds(), (std::vector<std::string>{c.sound})) << c.level << "/" << c.wave;
  }
}

TEST_F(PlayerTest, CheerPoseIsOneDrawWithThreeMeaningVictory) {
  struct Case {
    int draw, pose;
  };
  // The expected poses fit the draw modulo 4 with 3 folded into pose 0, the victory pose: 6 gives
  // 2, 7 gives 3 and so 0. The check below confirms one draw per cheer; cheerTime 3.59 is a 3.6 s
  // cheer less the 0.01 s frame.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {6, 2}, {7, 0}};
  game.state = Game::kWaveComplete;
  game.stateTimer = -0.1f;
  for (const Case& c : cases) {
    marine->cheerTime = -1;
    Random::script({c.draw});
    frames.run(game, 0.01f);
    EXPECT_EQ(Random::scriptedLeft(), 0u);
    EXPECT_EQ(marine->cheerPose, c.pose) << c.draw;
    EXPECT_FLOAT_EQ(marine->cheerTime, 3.59f);
  }
}

TEST_F(PlayerTest, ACheerHoldsTheMarineAfterItsFirstFewTenths) {
  game.state = Game::kWaveComplete;
  game.stateTimer = -0.1f;
  freeToAct();
  world.platform.buttonDown(button::kRight);
  hold({key::kLeft});
  frames.pointAt(160, 60);
  // Left held moves the target from 320 to 310.
  frames.run(game, 0.125f);  // the cheer starts: cheerTime 3.475, still free
  EXPECT_EQ(marine->targetX, 310.0f);
  EXPECT_EQ(shots(), 1);
  // The cheer already started goes on after the state leaves kWaveComplete.
  game.state = Game::kBonus;
  frames.run(game, 0.125f, 2);  // 3.35, then 3.225: free, a shot each
  EXPECT_EQ(shots(), 3);
  const float walkedTo = marine->targetX;
  frames.run(game, 0.125f);  // 3.1: held
  EXPECT_EQ(marine->targetX, marine->x);
  // The held left key no longer moves the target another 10.
  EXPECT_NE(marine->targetX, walkedTo - 10);
  EXPECT_EQ(marine->facing, Human::kFacingDown);
  // 24 frames take 3.1 down to 0.1.
  frames.run(game, 0.125f, 24);  // 0.1: still held
  EXPECT_EQ(shots(), 3);
  frames.run(game, 0.125f);  // below 0: free again
  EXPECT_EQ(shots(), 4);
}

TEST_F(PlayerTest, SulksWhenTheGameIsLost) {
  freeToAct();
  hold({key::kRight});
  world.platform.buttonDown(button::kRight);
  game.state = Game::kGameOver;
  game.stateTimer = 1.0f;  // not yet
  frames.run(game, 0.01f);
  EXPECT_EQ(shots(), 1);

  marine->showEmote(sprite::kIconSmiley);  // a kill icon still showing
  // At 0.99 the sulk is on, where 1.0 still left the marine free.
  game.stateTimer = 0.99f;
  frames.run(game, 0.5f);
  EXPECT_EQ(marine->emoteIcon, sprite::kIconSmiley);
  EXPECT_EQ(marine->targetX, marine->x);
  EXPECT_EQ(marine->facing, Human::kFacingDown);
  frames.run(game, 1.1f);  // the smiley has run out
  EXPECT_EQ(marine->emoteIcon, sprite::kIconSad);
  // The sad icon appears with 1.5 s and then reads 5.0 on every frame, even over 10 s, so it never
  // runs out while the game is lost.
  EXPECT_EQ(marine->emoteTime, 1.5f);
  frames.run(game, 0.1f);
  EXPECT_EQ(marine->emoteTime, 5.0f);
  frames.run(game, 0.1f, 100);
  EXPECT_EQ(marine->emoteIcon, sprite::kIconSad);
  EXPECT_EQ(marine->emoteTime, 5.0f);
  EXPECT_EQ(shots(), 1);
  // Its own timers stop with it: the cool-down is still the one set by the shot.
  EXPECT_EQ(marine->shootCooldown, 0.09f);
}

TEST_F(PlayerTest, KillReportsShowIcons) {
  struct Case {
    std::string message;
    bool soviet;
    std::deque<int> draws;
    int icon;
  };
  // Random::count checks the draws per message: none for killplayer, happy and surprise; one for
  // killcivvie; for killkrasnyk outside the soviet campaign a second only when the first is 0.
  const std::vector<Case> cases = {
      {"killplayer", false, {}, 28},   {"killcivvie", false, {1}, 29},     {"killcivvie", false, {2}, 32},
      {"killkrasnyk", false, {3}, 33}, {"killkrasnyk", false, {0, 1}, 27}, {"killkrasnyk", false, {0, 0}, 30},
      {"killkrasnyk", true, {1}, 33},  {"killkrasnyk", true, {0}, 26},     {"happy", false, {}, 33},
      {"surprise", true, {}, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " " << c.soviet << " " << c.draws.size());
    g_sovietCampaign = c.soviet;
    Random::script(c.draws);
    Random::resetCount();
    marine->receive(c.message, nullptr);
    EXPECT_EQ(Random::count(), c.draws.size());
    EXPECT_EQ(marine->emoteIcon, c.icon);
  }
  // An unknown message is printed to stdout and still sets icon 28, not the 29 the last case left.
  testing::internal::CaptureStdout();
  marine->receive("love", nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "unknown message: \"love\"?\n");
  EXPECT_EQ(marine->emoteIcon, 28);
}

TEST_F(PlayerTest, CelebrationPoses) {
  struct Case {
    int pose;
    float cheerTime;
    bool soviet;
    int sprite;
    int hop;
  };
  // Celebration spans cheerTimes from 2.6 down to 1.4 here; pose 1 at 1.4 already draws the same
  // sprite as pose 0.
  const Case cases[] = {
      {0, 2.05f, false, 12, 0}, {0, 1.9f, false, 12, 3}, {0, 2.05f, true, 25, 0}, {1, 2.5f, false, 9, 3},
      {1, 1.85f, false, 7, 3},  {1, 1.85f, true, 20, 3}, {1, 1.4f, false, 12, 0}, {2, 2.6f, false, 9, 0},
      {2, 2.3f, false, 6, 0},   {2, 2.0f, false, 7, 0},  {2, 1.7f, false, 8, 0},  {2, 2.3f, true, 19, 0},
  };
  // The half-unit position is drawn at x 100 and y 58, plus the case's hop of 0 or 3.
  marine->x = 100.5f;
  marine->y = 50.5f;
  marine->invulnerableTime = 0.05f;  // a protected marine would blink, but not while celebrating
  marine->showEmote(sprite::kIconSmiley);
  // A negative delay makes the smiley due, so the single sprite shows the celebration hides it.
  marine->emoteDelay = -0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pose << " " << c.cheerTime << " " << c.soviet);
    g_sovietCampaign = c.soviet;
    marine->cheerPose = c.pose;
    marine->cheerTime = c.cheerTime;
    world.graphics.clearDrawn();
    marine->draw();
    ASSERT_EQ(world.graphics.sprites.size(), 1u);  // no icon
    EXPECT_EQ(world.graphics.sprites[0].id, c.sprite);
    EXPECT_EQ(world.graphics.sprites[0].x, 100);
    EXPECT_EQ(world.graphics.sprites[0].y, 58 + c.hop);
  }
  // draw() itself changes state: at 1.4 it turns pose 2 into 0.
  EXPECT_EQ(marine->cheerPose, 2);
  marine->cheerTime = 1.4f;
  marine->draw();
  EXPECT_EQ(marine->cheerPose, 0);  // every cheer ends in victory
}

TEST_F(PlayerTest, OutsideTheCelebrationItDrawsAsAnyPerson) {
  marine->invulnerableTime = -1;
  marine->cheerPose = 1;
  marine->facing = Human::kFacingLeft;
  marine->showEmote(sprite::kIconSmiley);
  marine->emoteDelay = -0.5f;
  // 2.7 and 2.8 lie above the celebration and 0.75 and 0.5 below it, so each draws the person and
  // then the emote icon.
  for (float cheerTime : {2.7f, 2.8f, 0.75f, 0.5f}) {
    marine->cheerTime = cheerTime;
    world.graphics.clearDrawn();
    marine->draw();
    ASSERT_EQ(world.graphics.sprites.size(), 2u) << cheerTime;
    EXPECT_EQ(world.graphics.sprites[0].id, 9);
    EXPECT_EQ(world.graphics.sprites[1].id, sprite::kIconSmiley);
  }
}

}  // namespace
