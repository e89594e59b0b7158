#pragma once

#include <cstddef>

#include "scenes/ScoreTable.h"

// A row of the high-score table as bytes, the same in "scores.dat" and in a
// replay's copy of the table: the entry as it lies in memory, but the score
// little-endian whatever the host's byte order.
class ScoreRow {
 public:
  static constexpr std::size_t kBytes = sizeof(ScoreEntry);

  static void encode(const ScoreEntry& row, unsigned char* out);
  // A name is cut to its 14 characters whatever the bytes hold.
  static void decode(const unsigned char* in, ScoreEntry& row);
};
