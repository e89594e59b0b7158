/*
 * Tests the name-entry and high-score scenes in a headless world, with the score table reset from
 * the defaults before each test. NameEntry turns the keys struck each frame into
 * g_pendingScore.name. When the scene is destroyed, the pending entry goes into g_scores and the
 * table is written to kScoresFile. HighScore takes three Random draws per row at construction to
 * set up its dancing figures. It draws names and scores with the row at g_lastRank pulsing, and it
 * leaves for the menu on escape, space or a left click.
 */
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "TestWorld.h"
#include "scenes/HighScore.h"
#include "scenes/NameEntry.h"
#include "scenes/ScoreTable.h"

namespace {

// Each test starts with the default table, an empty pending entry and no last rank (-1). Scene
// constructors and destructors read and write these globals.
class ScoreScenes : public Headless {
 protected:
  ScoreScenes() {
    startScoresFrom(g_defaultScores);
    g_pendingScore = ScoreEntry{};
    g_lastRank = -1;
  }
  // Returns the first recorded text draw whose string equals s exactly, or null. Tests use it both
  // to find a text and to read its position and alpha.
  const RecordingGraphics::TextDraw* text(const std::string& s) const {
    for (const auto& t : world.graphics.texts)
      if (t.text == s) return &t;
    return nullptr;
  }
  ScratchDir scratch;
};

// --- name entry ------------------------------------------------------------

struct Typing {
  const char* name;
  std::vector<std::vector<int>> frames;  // keys struck in each frame
  // Expected contents of g_pendingScore.name after the frames run, or after the frame that ended
  // the scene.
  const char* typed;
  // Whether update returned false, which means the scene finished.
  bool ended;
};

// Keys held in the same frame go in by key code, not in the order they were struck: {'b', 'a'}
// types "ab". Only codes 32..122 type, so 31, 123 and '~' are ignored. Return ends the scene and
// drops the letters struck in its own frame.
TEST_F(ScoreScenes, NameEntryTypesKeysInCodeOrderUpToFourteen) {
  const std::vector<Typing> cases = {
      {"two keys in one frame go in code order", {{'b', 'a'}}, "ab", false},
      {"b then a in two frames", {{'b'}, {'a'}}, "ba", false},
      {"a letter and backspace cancel", {{'x'}, {'a', key::kBackspace}}, "x", false},
      {"delete erases too", {{'x', 'y'}, {key::kDelete}}, "x", false},
      {"return drops that frame's letters", {{'o'}, {'k', key::kReturn}}, "o", true},
      {"keys outside 32..122 type nothing", {{31, 123, key::kUp, key::kF4, '~'}}, "", false},
      {"space and digits type", {{' ', '7'}}, " 7", false},
      {"the fifteenth is refused", {{'a', 'b', 'c', 'd', 'e', 'f', 'g'}, {'h', 'i', 'j', 'k', 'l', 'm', 'n'}, {'z'}},
       "abcdefghijklmn", false},
      {"a full name loses its fourteenth on delete", {{'a', 'b', 'c', 'd', 'e', 'f', 'g'},
        {'h', 'i', 'j', 'k', 'l', 'm', 'n'}, {key::kBackspace}}, "abcdefghijklm", false},
  };
  for (const Typing& c : cases) {
    // The scene writes straight into the global entry, so each case clears it first.
    g_pendingScore = ScoreEntry{};
    auto* scene = new NameEntry();
    bool ended = false;
    for (const auto& frame : c.frames) {
      // Each frame presses its keys, polls, updates once, then releases and polls again. That way
      // the next frame sees its own keys as freshly struck.
      for (int k : frame) world.platform.keyDown(k);
      world.poll();
      ended = !scene->update(0.016f);
      for (int k : frame) world.platform.keyUp(k);
      world.poll();
      if (ended) break;
    }
    EXPECT_STREQ(g_pendingScore.name, c.typed) << c.name;
    // The name holds at most 14 characters, so index 14 stays the terminator even after the
    // fifteenth key is refused.
    EXPECT_EQ(g_pendingScore.name[14], '\0') << c.name;
    EXPECT_EQ(ended, c.ended) << c.name;
    if (ended) {
      EXPECT_EQ(g_nextScene, scene_code::kHighScore) << c.name;
    }
    // Deleting the scene inserts the pending entry into the table, so the table is reset before
    // the next case.
    delete scene;
    startScoresFrom(g_defaultScores);
  }
}

// A pending score of 5000 with no name typed lands in row 1 of the default table, stored under the
// name "---".
TEST_F(ScoreScenes, NameEntryInsertsOnDestructionAndNamesTheNamelessDashes) {
  g_pendingScore.score = 5000;
  g_pendingScore.level = 3;
  g_pendingScore.wave = 2;
  g_pendingScore.side = 2;
  {
    NameEntry scene;
    world.poll();
    scene.update(0.016f);
    scene.draw();
    // The adjacent literals join into "*  *": two stars around the name, which is empty here.
    EXPECT_NE(text("* " "" " *"), nullptr);  // the empty name shows as two stars
    EXPECT_EQ(world.audio.playingStream, "sounds/slick.mp3");
  }
  // The scope has just ended, destroying the scene, and that is when the entry was inserted and
  // the file written.
  EXPECT_STREQ(g_scores[1].name, "---");
  EXPECT_EQ(g_scores[1].score, 5000);
  EXPECT_EQ(g_scores[1].level, 3);
  EXPECT_STREQ(g_scores[2].name, "tavmorn");
  std::ifstream saved(kScoresFile, std::ios::binary);
  EXPECT_TRUE(saved.good()) << "the table is written when the entry goes in";
}

// --- high-score screen -----------------------------------------------------

TEST_F(ScoreScenes, HighScoreDrawsThreeNumbersPerRowAtConstructionInOrder) {
  // Construction takes the draws in this order for each row: phase, speed, turns.
  std::deque<int> draws;
  for (int row = 0; row < kScoreRows; ++row) {
    draws.push_back(1024 + 512);  // phase 512 -> 2.5
    draws.push_back(1023);        // speed just under 1.1
    draws.push_back(row);         // odd rows turn
  }
  Random::script(draws);
  HighScore scene;
  // No scripted draws are left over, so construction consumed exactly three per row.
  EXPECT_EQ(Random::scriptedLeft(), 0u);
  EXPECT_FLOAT_EQ(scene.figurePhase[4], 2.5f);
  // Speed is draw × 0.0001953125 + 0.9, so 1023 gives about 1.0998.
  EXPECT_FLOAT_EQ(scene.figureSpeed[4], 1023 * 0.0001953125f + 0.9f);
  EXPECT_EQ(scene.figureTurns[4], 0);
  EXPECT_EQ(scene.figureTurns[5], 1);
  EXPECT_EQ(world.audio.playingStream, "sounds/slick.mp3");
}

TEST_F(ScoreScenes, HighScoreRowsFiguresAndPulse) {
  // Row 9 is zeroed and named "---" so that it acts as an empty row.
  std::memset(&g_scores[9], 0, sizeof(ScoreEntry));
  std::strcpy(g_scores[9].name, "---");
  // Rank 2 makes the third row, "velmarino", the one that pulses.
  g_lastRank = 2;
  Random::script({0, 0, 0, 0, 0, 0});  // rows 0 and 1 cheer with phase 0
  HighScore scene;
  world.platform.setTicks(1062 / 4);  // a quarter of the pulse: the brightest
  scene.draw();

  const auto* name0 = text("borvik");
  ASSERT_NE(name0, nullptr);
  EXPECT_EQ(name0->x, 50);
  EXPECT_EQ(name0->y, 145);
  EXPECT_EQ(name0->align, TextAlign::Left);
  // Rows that do not pulse are drawn at alpha 0.7.
  EXPECT_FLOAT_EQ(name0->alpha, 0.7f);
  const auto* score0 = text("5980");
  ASSERT_NE(score0, nullptr);
  EXPECT_EQ(score0->x, 270);
  EXPECT_EQ(score0->align, TextAlign::Right);
  const auto* pulsing = text("velmarino");
  ASSERT_NE(pulsing, nullptr);
  // The pulsing row's alpha is 0.85 + 0.15·sin(ticks × the constant). With 265 ticks it is near
  // its peak, above 0.99.
  EXPECT_NEAR(pulsing->alpha, 0.85f + 0.15f * std::sin(265 * 0.005916370345743489), 1e-5);
  EXPECT_GT(pulsing->alpha, 0.99f);
  EXPECT_NE(text("- click to continue -"), nullptr);
  EXPECT_NE(text("High Scores"), nullptr);

  // Row 0 (Soviet side) cheers at phase 0: shadow at (35, 146), the agitator's victory pose at (35, 156).
  // Row 1 (US side) stands at x 20 with the marine's sprites. The empty last row has no figure.
  auto drawnAt = [&](int id, int x, int y) {
    // Matches a recorded sprite draw by id and by exact position.
    for (const auto& s : world.graphics.sprites)
      if (s.id == id && s.x == x && s.y == y) return true;
    return false;
  };
  EXPECT_TRUE(drawnAt(5, 35, 146));
  EXPECT_TRUE(drawnAt(25, 35, 156));
  EXPECT_TRUE(drawnAt(12, 20, 144));
  EXPECT_FALSE(drawnAt(5, 20, 38));
  const auto* empty = text("0 - 0");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->y, 37);

  // Half a period of pose later the cheering agitator faces down at (35, 153).
  world.graphics.clearDrawn();
  // The poll keeps input current, and the two 0.1 s updates advance the figure's phase before
  // redrawing.
  world.poll();
  scene.update(0.1f);
  scene.update(0.1f);
  scene.draw();
  EXPECT_TRUE(drawnAt(21, 35, 153)) << "phase " << scene.figurePhase[0];
}

// A figure exactly on a whole beat shows the pose of the new beat.
TEST_F(ScoreScenes, HighScoreFiguresOnAWholeBeatTakeItsPose) {
  struct Case {
    float phase;
    int turns;
    int sprite;  // row 0 is the agitator's side: family 19
    int y;
  };
  const Case cases[] = {
      {3.0f, 0, 25, 156},  // cheering: the victory pose, 11 above the row
      {4.5f, 0, 25, 156},
      {1.5f, 1, 22, 156},  // turning: a hop, facing left
  };
  // Each scene takes three draws for row 0 at construction. The case then overwrites that row's
  // phase and turns directly.
  for (const Case& c : cases) {
    Random::script({0, 0, 0});
    HighScore scene;
    scene.figurePhase[0] = c.phase;
    scene.figureTurns[0] = c.turns;
    world.graphics.clearDrawn();
    scene.draw();
    bool drawn = false;
    for (const auto& s : world.graphics.sprites) drawn = drawn || (s.id == c.sprite && s.x == 35 && s.y == c.y);
    EXPECT_TRUE(drawn) << "phase " << c.phase << " turns " << c.turns;
  }
}

// A first update with nothing held keeps the scene (true). Pressing the key or button then makes
// update return false and set g_nextScene to kMenu.
TEST_F(ScoreScenes, HighScoreReturnsToTheMenuOnEscapeSpaceOrClick) {
  struct Way {
    const char* name;
    bool key;
    int code;
  };
  for (const Way way : {Way{"escape", true, key::kEscape}, Way{"space", true, key::kSpace},
                        Way{"left click", false, button::kLeft}}) {
    HighScore scene;
    world.poll();
    EXPECT_TRUE(scene.update(0.016f)) << way.name;
    way.key ? world.platform.keyDown(way.code) : world.platform.buttonDown(way.code);
    world.poll();
    // g_nextScene is cleared first, so the check sees only what this update wrote.
    g_nextScene = -1;
    EXPECT_FALSE(scene.update(0.016f)) << way.name;
    EXPECT_EQ(g_nextScene, scene_code::kMenu) << way.name;
    // Releasing and polling lets the next scene in the loop start with nothing held.
    way.key ? world.platform.keyUp(way.code) : world.platform.buttonUp(way.code);
    world.poll();
  }
}

}  // namespace
