#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "DataPaths.h"
#include "engine/DataFiles.h"

namespace fs = std::filesystem;

// The game finds its files by the compiled-in names only, so the data directory
// must hold those files and nothing else: a missing file fails silently in the
// game, an extra one is art nobody sees.
TEST(DataDirectory, HoldsExactlyTheFilesOfTheTables) {
  std::set<std::string> expected;
  for (int id = 1; id <= kSpriteCount; id++) expected.insert(kSpriteFiles[id].path);
  for (int id = 0; id < kSoundCount; id++) expected.insert(kSoundFiles[id]);
  expected.insert(kFontFile);
  expected.insert(kGameMusic);
  expected.insert(kMenuMusic);
  ASSERT_EQ(expected.size(), 47u + 8u + 1u + 2u) << "the tables name a file twice";

  std::set<std::string> found;
  fs::path root(DEZUDODI_DATA_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string name = fs::relative(entry.path(), root).generic_string();
    // The game keeps its high scores in its working directory, which may be this one.
    if (entry.is_regular_file() && name != "scores.dat") found.insert(name);
  }
  EXPECT_EQ(found, expected);
}
