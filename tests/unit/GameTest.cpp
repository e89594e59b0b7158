/*
 * Tests of the Game scene, driven headlessly frame by frame. The GameTest fixture resets the score
 * table and the last rank before each test, and its frame helper follows the loop's order: poll,
 * update, then draw only while update says the game goes on. Tests set Game's state, timers, level
 * and wave directly, step frames of kStep, and check the results: state changes, spawned entities,
 * camera and radar placement, HUD text, and what is handed to the next scene through globals.
 * Random::script feeds fixed draws so that positions come out exact.
 */
#include <cstring>
#include <string>
#include <vector>

#include "FieldWorld.h"
#include "behaviour/Civvie.h"
#include "behaviour/Krasnyk.h"
#include "entities/Cursor.h"
#include "entities/Player.h"
#include "scenes/Game.h"
#include "scenes/Ground.h"
#include "scenes/ScoreTable.h"

namespace {

constexpr float kStep = 1.0f / 32;  // s: an exact binary fraction keeps timers exact

class GameTest : public Headless {
 protected:
  GameTest() {
    // Gives each test the same high-score table, so the ranks expected in the defeat test depend
    // only on the score.
    startScoresFrom(g_defaultScores);
    // A value Game must overwrite: the first test expects -1 after construction.
    g_lastRank = 4;
  }

  // One frame as the loop runs it: poll, update, and draw while the game goes on.
  bool frame(Game& game, float dt = kStep) {
    // Clearing first means shows() and the sprite checks see only this frame's draws.
    world.graphics.clearDrawn();
    world.poll();
    const bool goesOn = game.update(dt);
    // When update returns false the scene is handing over, so nothing is drawn for that frame.
    if (goesOn) game.draw();
    return goesOn;
  }
  void frames(Game& game, int count) {
    for (int i = 0; i < count; ++i) frame(game);
  }
  bool shows(const std::string& text) const {
    for (const auto& t : world.graphics.texts)
      if (t.text == text) return true;
    return false;
  }
  int blips() const {
    int count = 0;
    // Playbacks pile up across frames until a test clears them.
    for (const auto& p : world.audio.playbacks) count += p.path == "sounds/blip.wav" ? 1 : 0;
    return count;
  }
  // A quiet field: no civilians to wander into the shots or be talked over.
  static void clearCivvies(Game& game) {
    for (Civvie* civvie : all<Civvie>(game)) game.remove(civvie);
    // Calling Scene::update directly skips Game's own update, so no state timer advances and no
    // wave rule runs.
    game.Scene::update(0.0f);
  }
  static void clearEnemies(Game& game) {
    for (Krasnyk* krasnyk : all<Krasnyk>(game)) game.remove(krasnyk);
    game.Scene::update(0.0f);
  }
  // Puts the game in a state whose time runs out on the next update.
  static void endStateSoon(Game& game, int state) {
    game.state = state;
    // Half a step left: one kStep frame takes it to 1/64 - 1/32 = -1/64, below zero.
    game.stateTimeLeft = kStep / 2;
  }
};

TEST_F(GameTest, BuildsTheFieldTheMarineAndTwelveCiviliansDrawnYThenX) {
  std::deque<int> draws;
  for (int i = 0; i < Game::kStartingCivvies; ++i) {
    // Each draw lands 40 units further in: y draw 10+i becomes 50+i, and x draw 20+i becomes 60+i.
    draws.insert(draws.end(), {10 + i, 20 + i});  // y, then x
    draws.push_back(0);                           // the civilian's own chat timer
  }
  Random::script(draws);
  world.engine.playMusic("sounds/slick.mp3");
  Game game;
  // Zero left means the constructor used exactly three draws per civilian.
  EXPECT_EQ(Random::scriptedLeft(), 0u);
  EXPECT_EQ(g_game, &game);
  // Fourteen entities: the cursor, the marine and the twelve civilians.
  ASSERT_EQ(game.entities.size(), 14u);
  EXPECT_EQ(game.entities[0], game.cursor);
  EXPECT_EQ(game.entities[1], game.player);
  EXPECT_EQ(game.player->x, 320.0f);
  EXPECT_EQ(game.player->y, 240.0f);
  EXPECT_EQ(game.player->invulnerableTime, 0.0f);
  const std::vector<Civvie*> civvies = all<Civvie>(game);
  ASSERT_EQ(civvies.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(civvies[i]->x, 60.0f + i) << i;
    EXPECT_EQ(civvies[i]->y, 50.0f + i) << i;
    EXPECT_EQ(civvies[i]->invulnerableTime, 0.0f) << i;
  }
  EXPECT_EQ(g_lastRank, -1);
  // Constructing the game stops music that was already playing.
  EXPECT_FALSE(world.engine.musicPlaying());
  EXPECT_EQ(game.ground->right(), 640);
}

TEST_F(GameTest, FirstWaveBannerThenGetReadyThenThreeAgitatorsAtSix) {
  Game game;
  clearCivvies(game);
  game.add(new Civvie(600, 440, false));  // one far away keeps the game on
  struct Seen {
    float from = -1, to = -1;
  } banner, ready, music;
  float enemiesAt = -1;
  // Stops at the first frame that has enemies, or after 200 frames (6.25 s).
  for (int i = 1; i <= 200 && enemiesAt < 0; ++i) {
    frame(game);
    const float t = i * kStep;
    auto note = [t](Seen& seen, bool now) {
      if (now && seen.from < 0) seen.from = t;
      if (now) seen.to = t;
    };
    note(banner, shows("Left Click Move, Right Click Shoot"));
    note(ready, shows("get ready"));
    note(music, world.audio.playingStream == "sounds/killertech.mp3");
    if (!all<Krasnyk>(game).empty()) enemiesAt = t;
  }
  // Each change waits for its timer to drop below 0, one frame after it reaches it,
  // and a new state's message one frame more: the times run up to two frames late.
  auto near = [](float seen, float nominal) { return seen >= nominal && seen <= nominal + 2 * kStep + 1e-4f; };
  EXPECT_TRUE(near(music.from, 0.5f)) << music.from;
  EXPECT_TRUE(near(banner.from, 0.5f)) << banner.from;
  EXPECT_TRUE(near(banner.to, 3.5f - kStep)) << banner.to;
  EXPECT_TRUE(near(ready.from, 4.0f)) << ready.from;
  EXPECT_TRUE(near(ready.to, 6.0f - kStep)) << ready.to;
  EXPECT_TRUE(near(enemiesAt, 6.0f)) << enemiesAt;
  EXPECT_EQ(all<Krasnyk>(game).size(), 3u);
  EXPECT_EQ(game.state, Game::kPlaying);
  EXPECT_EQ(blips(), 1);
}

// The banner of a level and wave; past the table there is none to show.
TEST_F(GameTest, LevelIntroShowsTheBannerOfItsLevelAndNoneBeyondTheTable) {
  struct Case {
    int level, wave;
    const char* banner;
  };
  for (const Case c :
       {Case{0, 0, "Left Click Move, Right Click Shoot"}, Case{1, 0, "Extra Life Awarded Every Level"},
        Case{4, 2, "* End of the Banners - Have Fun Playing! *"}, Case{5, 0, ""}, Case{40, 1, ""}}) {
    Game game;
    game.level = c.level;
    game.wave = c.wave;
    game.state = Game::kLevelIntro;
    // Messages appear only once the state timer is below zero, as the last HUD check shows.
    game.stateTimer = -1.0f;
    world.graphics.clearDrawn();
    game.draw();
    EXPECT_TRUE(shows(c.banner)) << c.level << "-" << c.wave;
  }
}

TEST_F(GameTest, WaveSizesAndReinforcementsByLevel) {
  struct Case {
    int level, wave, enemies, reinforcements;
    float firstReinforcement;
  };
  // From level 2 on, the table keeps reinforcements equal to enemies minus 3, and the first timer
  // at 30 + 3 × reinforcements; for example, 3/2 gives 11 enemies, 8 reinforcements and 54 s.
  const std::vector<Case> cases = {
      {0, 0, 3, 0, 0},   {1, 0, 4, 0, 0},   {1, 1, 5, 0, 0},   {2, 0, 6, 3, 39},  {2, 1, 7, 4, 42},
      {2, 2, 8, 5, 45},  {3, 0, 9, 6, 48},  {3, 2, 11, 8, 54}, {6, 1, 19, 16, 78},
  };
  for (const Case& c : cases) {
    Game game;
    game.level = c.level;
    game.wave = c.wave;
    // Ends Get Ready on the next frame, so that single frame spawns the wave.
    endStateSoon(game, Game::kGetReady);
    frame(game);
    EXPECT_EQ(game.state, Game::kPlaying) << c.level << "/" << c.wave;
    EXPECT_EQ(static_cast<int>(all<Krasnyk>(game).size()), c.enemies) << c.level << "/" << c.wave;
    EXPECT_EQ(game.reinforcementsLeft, c.reinforcements) << c.level << "/" << c.wave;
    if (c.reinforcements > 0) {
      EXPECT_EQ(game.reinforcementTimer, c.firstReinforcement) << c.level;
    }
    EXPECT_EQ(blips(), 1) << "a whole wave sounds one blip";
    // Cleared so that the next case counts only its own blip.
    world.audio.playbacks.clear();
  }
}

TEST_F(GameTest, ClearingTheLastEnemyAndCivilianInOneFrameCompletesTheWaveFirst) {
  Game game;
  clearCivvies(game);
  game.state = Game::kPlaying;
  // Playing with no civilians and no spawned enemies; the first frame must choose Wave Complete
  // over Game Over.
  game.stateTimer = -1.0f;
  frame(game);
  EXPECT_EQ(game.state, Game::kWaveComplete);
  EXPECT_TRUE(frame(game));
  // 3.5 s is 112 frames of kStep, which carries the wave-complete pause into Bonus.
  frames(game, static_cast<int>(3.5f / kStep));
  EXPECT_EQ(game.state, Game::kBonus);
  EXPECT_EQ(game.bonusCivvies, 0);
  EXPECT_EQ(game.score, 0);
  // The next level starts; once its wave is on, the empty field ends the game.
  int guard = 0;
  while (game.state != Game::kPlaying && guard++ < 1000) frame(game);
  EXPECT_EQ(game.level, 1);
  // Four lives: one above the three that the respawn test starts from, given at the new level.
  EXPECT_EQ(game.lives, 4);
  frame(game);
  EXPECT_EQ(game.state, Game::kGameOver);
  // The game-over timer is 3 s less the one frame that has already run.
  EXPECT_FLOAT_EQ(game.stateTimer, 3.0f - kStep);
}

TEST_F(GameTest, ReinforcementsReachAnEmptyFieldWithinASecond) {
  Game game;
  game.level = 2;
  endStateSoon(game, Game::kGetReady);
  frame(game);
  clearEnemies(game);
  frame(game);
  EXPECT_EQ(game.state, Game::kPlaying) << "pending reinforcements keep the wave on";
  // With the field empty, the next reinforcement is due one second out.
  EXPECT_EQ(game.reinforcementTimer, 1.0f);
  // 32 frames make exactly 1 s, so the timer reaches 0 but is not yet below it.
  frames(game, 32);
  EXPECT_TRUE(all<Krasnyk>(game).empty()) << "not before the second is out";
  frame(game);
  EXPECT_EQ(all<Krasnyk>(game).size(), 1u);
  EXPECT_EQ(game.reinforcementsLeft, 2);
}

TEST_F(GameTest, PauseFreezesAllButTheCursorAndEscapeWaitsForTheUnpause) {
  Game game;
  const float timer = game.stateTimer;
  // P held for one frame pauses the game; Escape is then held throughout the pause.
  world.platform.keyDown(key::kP);
  frame(game);
  world.platform.keyUp(key::kP);
  world.platform.keyDown(key::kEscape);
  world.platform.moveMouse(100, 100);
  frames(game, 10);
  EXPECT_TRUE(game.paused);
  EXPECT_EQ(game.stateTimer, timer);
  EXPECT_EQ(game.state, Game::kLevelIntro);
  // The window's 100 pixels are 50 logical units, so the cursor still follows the mouse while
  // paused.
  EXPECT_EQ(game.cursor->x, 50.0f + game.cameraX);
  EXPECT_TRUE(shows("paused"));
  world.platform.keyDown(key::kPause);
  frame(game);
  EXPECT_FALSE(game.paused);
  EXPECT_EQ(game.state, Game::kGameOver);
  // Once unpaused, the held Escape takes effect and starts Game Over with a 1 s timer.
  EXPECT_FLOAT_EQ(game.stateTimer, 1.0f);
}

TEST_F(GameTest, ADefeatTakesInputFromTwoAndAHalfSecondsAndHandsOverTheResult) {
  struct Case {
    int score;
    int nextScene;
    int rank;
  };
  // Against the default table, 4000 ranks third (index 2) and goes to name entry; 150 does not
  // rank and goes to the high-score table.
  for (const Case c : {Case{4000, scene_code::kNameEntry, 2}, Case{150, scene_code::kHighScore, -1}}) {
    g_sovietCampaign = c.score > 1000;
    Game game;
    game.score = c.score;
    game.level = 1;
    game.wave = 1;
    game.lives = 0;
    game.state = Game::kPlaying;
    // With no lives left, removing the marine ends the game on the next frame.
    game.remove(game.player);
    frame(game);
    ASSERT_EQ(game.state, Game::kGameOver);
    // Clicks before 2.5 s go unheard.
    for (float t = kStep; t < 2.5f - kStep; t += kStep) {
      world.platform.buttonDown(button::kLeft);
      ASSERT_TRUE(frame(game)) << t;
      world.platform.buttonUp(button::kLeft);
      frame(game);
      t += kStep;
    }
    // Four more frames carry the timer past the 2.5 s mark.
    frames(game, 4);
    world.platform.buttonDown(button::kLeft);
    EXPECT_FALSE(frame(game));
    EXPECT_EQ(g_nextScene, c.nextScene);
    EXPECT_EQ(g_lastRank, c.rank);
    EXPECT_EQ(g_pendingScore.score, c.score);
    // The pending score counts from one: level 1, wave 1 is stored as 2, 2.
    EXPECT_EQ(g_pendingScore.level, 2);
    EXPECT_EQ(g_pendingScore.wave, 2);
    EXPECT_EQ(g_pendingScore.side, g_sovietCampaign ? 1 : 2);
    EXPECT_EQ(g_pendingScore.name[0], '\0');
    world.platform.buttonUp(button::kLeft);
    world.poll();
  }
}

TEST_F(GameTest, FromLevelSixTheBannersAreSkipped) {
  struct Case {
    int level, wave, nextLevel, nextWave, nextState;
  };
  // Levels count from zero, so the displayed sixth level is 5. Leaving 4/2 or moving on within
  // level 5 skips straight to Get Ready, while lower levels still show an intro for each wave.
  for (const Case c : {Case{3, 2, 4, 0, Game::kLevelIntro}, Case{4, 2, 5, 0, Game::kGetReady},
                       Case{5, 1, 5, 2, Game::kGetReady}, Case{1, 0, 1, 1, Game::kLevelIntro}}) {
    Game game;
    game.level = c.level;
    game.wave = c.wave;
    endStateSoon(game, Game::kBonus);
    frame(game);
    EXPECT_EQ(game.level, c.nextLevel) << c.level << "/" << c.wave;
    EXPECT_EQ(game.wave, c.nextWave) << c.level << "/" << c.wave;
    EXPECT_EQ(game.state, c.nextState) << c.level << "/" << c.wave;
  }
}

TEST_F(GameTest, RespawnsAtTheViewsCentreTakingALife) {
  Game game;
  clearCivvies(game);
  game.player->moveTo(600, 400);
  game.remove(game.player);
  game.cameraX = 200.5f;
  game.cameraY = 150.9f;
  // 96 frames make 3 s; the marine is still absent at the end of them.
  frames(game, static_cast<int>(3.0f / kStep));
  EXPECT_EQ(game.player, nullptr);
  frame(game);
  ASSERT_NE(game.player, nullptr);
  // The view's centre with fractions dropped: 200.5 + 160 gives 360, and 150.9 + 120 gives 270.
  EXPECT_EQ(game.player->x, 360.0f);
  EXPECT_EQ(game.player->y, 270.0f);
  EXPECT_GT(game.player->invulnerableTime, 0.9f);
  EXPECT_EQ(game.lives, 2);
}

TEST_F(GameTest, CameraKeepsTheMarineInItsBoxAndStopsAtTheEdges) {
  Game game;
  clearCivvies(game);
  struct Case {
    float playerX, playerY, cameraX, cameraY;
  };
  // Cases run in order: the camera moves only as far as the box demands.
  for (const Case c : {Case{320, 240, 160, 120}, Case{632, 240, 320, 120}, Case{500, 240, 320, 120},
                       Case{400, 240, 280, 120}, Case{400, 470, 280, 240}, Case{10, 10, 0, 0}}) {
    game.player->x = c.playerX;
    game.player->y = c.playerY;
    game.draw();
    EXPECT_EQ(game.cameraX, c.cameraX) << c.playerX << "," << c.playerY;
    EXPECT_EQ(game.cameraY, c.cameraY) << c.playerX << "," << c.playerY;
  }
  // The fake graphics keeps one running translation, so it sums every draw's shift of minus the
  // camera's x.
  EXPECT_EQ(world.graphics.translation[0], -160.0f - 320.0f - 320.0f - 280.0f - 280.0f - 0.0f);
}

TEST_F(GameTest, RadarMapsTheFieldOntoItsBoxByClassAndCampaign) {
  Game game;
  clearCivvies(game);
  game.player->x = 320;
  game.player->y = 240;
  auto* krasnyk = new Krasnyk(600, 400);
  game.add(krasnyk);
  auto* turned = new Civvie(100, 100, false);
  turned->converting = true;
  game.add(turned);
  frame(game);
  // The corners of the field, wherever they walked meanwhile.
  krasnyk->x = 640;
  krasnyk->y = 480;
  turned->x = 0;
  turned->y = 0;
  game.player->x = 320;
  game.player->y = 240;
  // The converting civilian is counted as an enemy, not as a civilian.
  EXPECT_EQ(game.enemyCount, 2);
  EXPECT_EQ(game.civvieCount, 0);
  auto blipAt = [&](int id, int x, int y) {
    for (const auto& s : world.graphics.sprites)
      if (s.id == id && s.x == x && s.y == y) return true;
    return false;
  };
  // Camera at (160, 120): the box spans (288, 128) to (352, 152) in the world.
  for (bool soviet : {false, true}) {
    g_sovietCampaign = soviet;
    world.graphics.clearDrawn();
    game.draw();
    const int marine = soviet ? sprite::kBlipRed : sprite::kBlipGreen;
    const int enemy = soviet ? sprite::kBlipGreen : sprite::kBlipRed;
    // The radar scales x by 64/640 and y by 24/480: the marine at (320, 240) lands 32 and 12 into
    // the box, and the Krasnyk at (640, 480) lands 64 and 24 into it.
    EXPECT_TRUE(blipAt(marine, 160 + 128 + 32, 120 + 8 + 12)) << soviet;
    EXPECT_TRUE(blipAt(enemy, 160 + 128 + 64, 120 + 8 + 24)) << soviet;
    EXPECT_TRUE(blipAt(sprite::kBlipGrey, 160 + 128, 120 + 8)) << soviet;
    EXPECT_TRUE(shows(soviet ? "marines: 2 (0)" : "krasnyks: 2 (0)")) << soviet;
  }
}

TEST_F(GameTest, HudLinesAndStateMessages) {
  Game game;
  clearCivvies(game);
  game.score = -150;
  game.level = 2;
  game.wave = 1;
  game.state = Game::kBonus;
  game.bonusCivvies = 7;
  // Below zero, so the bonus message is drawn.
  game.stateTimer = -0.1f;
  game.draw();
  const struct {
    const char* text;
    int x, y;
    TextAlign align;
  } lines[] = {
      {"civvies: 0", 164, 142, TextAlign::Left},   {"krasnyks: 0 (0)", 164, 132, TextAlign::Left},
      {"level 3 - 2", 164, 122, TextAlign::Left},  {"-150 pts", 476, 122, TextAlign::Right},
      {"3  ", 476, 132, TextAlign::Right},         {"civvie bonus: 7 * 20 = 140", 320, 280, TextAlign::Centre},
  };
  for (const auto& line : lines) {
    bool found = false;
    for (const auto& t : world.graphics.texts)
      found |= t.text == line.text && t.x == line.x && t.y == line.y && t.align == line.align;
    EXPECT_TRUE(found) << line.text;
  }
  struct Message {
    int state, level, wave;
    const char* text;
  };
  // Wave 1 of level 2 is not a level's last wave, but wave 1 of level 1 and wave 2 of level 4 are.
  for (const Message m : {Message{Game::kWaveComplete, 2, 1, "wave complete"},
                          Message{Game::kWaveComplete, 1, 1, "level complete!"},
                          Message{Game::kWaveComplete, 4, 2, "level complete!"},
                          Message{Game::kLevelIntro, 3, 2, "* In Soviet Russia, Game Plays You *"},
                          Message{Game::kGameOver, 0, 0, "game over"}}) {
    game.state = m.state;
    game.level = m.level;
    game.wave = m.wave;
    world.graphics.clearDrawn();
    game.draw();
    EXPECT_TRUE(shows(m.text)) << m.text;
  }
  game.stateTimer = 0.0f;  // not below 0: no message yet
  world.graphics.clearDrawn();
  game.draw();
  EXPECT_FALSE(shows("game over"));
}

}  // namespace
