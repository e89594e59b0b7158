// Feeds arbitrary bytes to the high-score loader as "scores.dat": whatever the file
// holds, loading must not crash, and every row's name must end within its field.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzArguments.h"
#include "replay/ScratchFolder.h"
#include "scenes/ScoreTable.h"

namespace {

// The loader reads "scores.dat" from the working directory: give it a folder of its
// own, gone however the fuzzer ends.
void enterScratchFolder() {
  static ScratchFolder folder("dezudodi-fuzz-scores");
  static bool entered = false;
  if (entered) return;
  if (!folder.ok() || chdir(folder.path().c_str()) != 0) std::abort();
  entered = true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzArguments::makePathsAbsolute(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enterScratchFolder();
  std::FILE* file = std::fopen(kScoresFile, "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  std::memset(g_scores, 0xff, sizeof g_scores);  // no terminator left over from the last run
  loadScores();
  for (const ScoreEntry& row : g_scores) {
    if (strnlen(row.name, sizeof row.name) > static_cast<std::size_t>(kScoreNameLength)) std::abort();
  }
  // Ranking and saving take whatever was loaded.
  ScoreEntry entry{};
  entry.score = size > 0 ? static_cast<std::int32_t>(data[0]) - 128 : 0;
  insertScore(entry, rankOf(entry));
  return 0;
}
