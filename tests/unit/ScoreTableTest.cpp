/*
 * Tests the shared high-score table g_scores. rankOf finds the row a new entry would take.
 * insertScore puts an entry at a row and writes the table to kScoresFile. The fixture starts each
 * test from g_defaultScores inside a fresh scratch directory, so a file saved by one test is never
 * seen by the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "ScratchDir.h"
#include "scenes/ScoreTable.h"

namespace {

// The entry is value-initialised, so every byte after the name and every other field starts at
// zero.
ScoreEntry withScore(int score) {
  ScoreEntry entry{};
  std::strcpy(entry.name, "new");
  entry.score = score;
  return entry;
}

class ScoreTableTest : public ::testing::Test {
 protected:
  // Members are built before the constructor body, so the scratch directory is already the working
  // directory when the table is reset.
  ScoreTableTest() { startScoresFrom(g_defaultScores); }
  ScratchDir scratch;
};

TEST_F(ScoreTableTest, RankPlacesTiesAboveAndRefusesWhatAllTenBeat) {
  struct Case {
    int score;
    int rank;
  };
  // Worked cases. 200 takes row 9 but 199 is refused, so the lowest default row holds 200 and a
  // tie ranks above it. 5980 and 5981 both take row 0.
  for (const Case c : {Case{200, 9}, Case{199, -1}, Case{5980, 0}, Case{5981, 0}, Case{4709, 2}, Case{-5, -1}})
    EXPECT_EQ(rankOf(withScore(c.score)), c.rank) << c.score;

  // A table of empty rows takes a score of 0 at the first row; a negative score
  // only where a row is as low.
  for (ScoreEntry& row : g_scores) row.score = 0;
  EXPECT_EQ(rankOf(withScore(0)), 0);
  EXPECT_EQ(rankOf(withScore(-1)), -1);
  g_scores[9].score = -50;
  EXPECT_EQ(rankOf(withScore(-50)), 9);
}

TEST_F(ScoreTableTest, InsertShiftsRowsDownAndSavesAtOnce) {
  insertScore(withScore(9000), 0);
  EXPECT_STREQ(g_scores[0].name, "new");
  for (int row = 1; row < kScoreRows; ++row)
    EXPECT_EQ(std::memcmp(&g_scores[row], &g_defaultScores[row - 1], sizeof(ScoreEntry)), 0) << row;

  // The name comes first in the saved bytes. "new" and its terminator fill the four bytes read,
  // and the rest of the zeroed buffer keeps the string ended.
  std::ifstream saved(kScoresFile, std::ios::binary);
  char first[7] = {};
  saved.read(first, 4);
  EXPECT_STREQ(first, "new");

  insertScore(withScore(1), 9);  // the last row is simply replaced
  EXPECT_STREQ(g_scores[9].name, "new");
  // Row 8 still holds default row 7's 580, so inserting at the last row shifts nothing.
  EXPECT_EQ(g_scores[8].score, 580);
}

TEST_F(ScoreTableTest, InsertOutsideTheTableIsIgnored) {
  for (int pos : {-1, 10, 1000}) insertScore(withScore(7), pos);
  EXPECT_EQ(std::memcmp(g_scores, g_defaultScores, sizeof g_scores), 0);
  // The file is absent in the fresh directory, so no out-of-range insert saved anything.
  EXPECT_FALSE(std::ifstream(kScoresFile).good());
}

}  // namespace
