#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "scenes/ScoreTable.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const char* path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file of n bytes whose rows are numbered: row i is named "row<i>" and scores 1000 - i.
Bytes numberedFile(std::size_t n) {
  Bytes bytes(n, 0);
  for (std::size_t i = 0; i * 28 < n; ++i) {
    const std::string name = "row" + std::to_string(i);
    for (std::size_t c = 0; c < name.size() && i * 28 + c < n; ++c) bytes[i * 28 + c] = name[c];
    const std::uint32_t score = 1000 - static_cast<std::uint32_t>(i);
    for (int b = 0; b < 4 && i * 28 + 20 + b < n; ++b) bytes[i * 28 + 20 + b] = (score >> (8 * b)) & 0xff;
  }
  return bytes;
}

bool isEmptyRow(const ScoreEntry& row) {
  return std::strcmp(row.name, "---") == 0 && row.level == 0 && row.wave == 0 && row.score == 0 && row.side == 0;
}

class ScoreFileTest : public ::testing::Test {
 protected:
  ScratchDir scratch;
};

TEST_F(ScoreFileTest, DefaultsWhenAbsentAndWrittenBackByteForByte) {
  loadScores();
  EXPECT_EQ(std::memcmp(g_scores, g_defaultScores, sizeof g_scores), 0);
  EXPECT_STREQ(g_scores[0].name, "borvik");
  EXPECT_EQ(g_scores[9].score, 200);

  saveScores();
  const Bytes saved = readFile(kScoresFile);
  ASSERT_EQ(saved.size(), 280u);
  // Row 1: "tavmorn", level 1, wave 1, 4710 little-endian at offset 20, side 2 at 24.
  const unsigned char* row1 = saved.data() + 28;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(row1)), "tavmorn");
  EXPECT_EQ(row1[15], 1);
  EXPECT_EQ(row1[16], 1);
  EXPECT_EQ(row1[20] | row1[21] << 8 | row1[22] << 16 | row1[23] << 24, 4710);
  EXPECT_EQ(row1[24], 2);
  EXPECT_FALSE(std::ifstream("scores.dat.tmp").good());  // nothing left beside it
}

TEST_F(ScoreFileTest, ShortAndLongFilesKeepWholeRecordsOnly) {
  struct Case {
    std::size_t bytes;
    int rowsFromFile;
  };
  for (const Case c : {Case{100, 3}, Case{300, 10}, Case{0, 0}, Case{27, 0}}) {
    writeFile(kScoresFile, numberedFile(c.bytes));
    loadScores();
    for (int i = 0; i < kScoreRows; ++i) {
      if (i < c.rowsFromFile) {
        EXPECT_EQ(g_scores[i].score, 1000 - i) << c.bytes << " bytes, row " << i;
        EXPECT_EQ(std::string(g_scores[i].name), "row" + std::to_string(i));
      } else {
        EXPECT_TRUE(isEmptyRow(g_scores[i])) << c.bytes << " bytes, row " << i;
      }
    }
  }
}

TEST_F(ScoreFileTest, OverlongNamesAreCutAtFourteen) {
  Bytes bytes = numberedFile(280);
  std::memset(bytes.data(), 'x', 15);  // row 0 with no terminator in its name field
  writeFile(kScoresFile, bytes);
  loadScores();
  EXPECT_EQ(std::string(g_scores[0].name), std::string(14, 'x'));
}

TEST_F(ScoreFileTest, FailedSaveLeavesTheOldTableWhole) {
  loadScores();
  saveScores();
  const Bytes before = readFile(kScoresFile);
  g_scores[0].score = 123456;
  // A directory where the temporary file would go makes the write fail.
  ASSERT_EQ(mkdir("scores.dat.tmp", 0700), 0);
  saveScores();
  EXPECT_EQ(readFile(kScoresFile), before);
  rmdir("scores.dat.tmp");
  saveScores();
  EXPECT_NE(readFile(kScoresFile), before);
}

}  // namespace
