#include "scenes/ScoreTable.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

const char* const kScoresFile = "scores.dat";

ScoreEntry g_scores[kScoreRows] = {};
ScoreEntry g_pendingScore = {};
int g_lastRank = -1;

namespace {
template <std::size_t N>
constexpr ScoreEntry defaultRow(const char (&name)[N], std::int32_t score, std::uint8_t side) {
  static_assert(N <= kScoreNameLength + 1, "a name holds at most 14 characters");
  ScoreEntry row{};
  for (std::size_t i = 0; i < N; ++i) row.name[i] = name[i];
  row.level = 1;
  row.wave = 1;
  row.score = score;
  row.side = side;
  return row;
}

void makeEmptyRow(ScoreEntry& row) {
  std::memcpy(row.name, "---", 4);
  row.level = 0;
  row.wave = 0;
  row.score = 0;
  row.side = 0;
}

constexpr std::size_t kRowBytes = sizeof(ScoreEntry);
constexpr std::size_t kFileBytes = kRowBytes * kScoreRows;

// The score is stored little-endian whatever the host's byte order.
void encodeRow(const ScoreEntry& row, unsigned char* out) {
  std::memcpy(out, &row, kRowBytes);
  const std::uint32_t score = static_cast<std::uint32_t>(row.score);
  for (int i = 0; i < 4; ++i) out[20 + i] = static_cast<unsigned char>(score >> (8 * i));
}

void decodeRow(const unsigned char* in, ScoreEntry& row) {
  std::memcpy(&row, in, kRowBytes);
  std::uint32_t score = 0;
  for (int i = 0; i < 4; ++i) score |= static_cast<std::uint32_t>(in[20 + i]) << (8 * i);
  row.score = static_cast<std::int32_t>(score);
}

bool writeAll(std::FILE* file, const unsigned char* bytes, std::size_t size) {
  return std::fwrite(bytes, 1, size, file) == size && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}
}  // namespace

const ScoreEntry g_defaultScores[kScoreRows] = {
    defaultRow("borvik", 5980, 1),     defaultRow("tavmorn", 4710, 2),  defaultRow("velmarino", 2850, 1),
    defaultRow("durnass", 1990, 1),    defaultRow("pemberwyn", 1560, 2), defaultRow("kolvadek", 1100, 1),
    defaultRow("hasket", 730, 2),      defaultRow("wilbry", 580, 2),    defaultRow("zamprovich", 310, 1),
    defaultRow("quibley", 200, 2),
};

void loadScores() {
  for (ScoreEntry& row : g_scores) makeEmptyRow(row);
  std::FILE* file = std::fopen(kScoresFile, "rb");
  if (file == nullptr) {
    std::memcpy(g_scores, g_defaultScores, sizeof g_scores);
    return;
  }
  unsigned char bytes[kFileBytes];
  const std::size_t rows = std::fread(bytes, 1, kFileBytes, file) / kRowBytes;
  std::fclose(file);
  // Whole records only; the rest of the table stays empty rows.
  for (std::size_t i = 0; i < rows; ++i) decodeRow(bytes + i * kRowBytes, g_scores[i]);
  for (ScoreEntry& row : g_scores) row.name[kScoreNameLength] = '\0';
}

void saveScores() {
  unsigned char bytes[kFileBytes];
  for (int i = 0; i < kScoreRows; ++i) encodeRow(g_scores[i], bytes + i * kRowBytes);

  // Written beside the table and renamed over it, so a crash or a full disk in the
  // middle never costs the player the old table.
  const std::string temporary = std::string(kScoresFile) + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return;
  const bool written = writeAll(file, bytes, kFileBytes);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), kScoresFile) != 0) std::remove(temporary.c_str());
}

int rankOf(const ScoreEntry& entry) {
  for (int row = 0; row < kScoreRows; ++row)
    if (g_scores[row].score <= entry.score) return row;
  return -1;
}

void insertScore(const ScoreEntry& entry, int pos) {
  if (pos < 0 || pos >= kScoreRows) return;
  for (int row = kScoreRows - 1; row > pos; --row) g_scores[row] = g_scores[row - 1];
  g_scores[pos] = entry;
  saveScores();
}
