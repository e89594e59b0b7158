#include "scenes/ScoreTable.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/DataFile.h"
#include "engine/FileReplacer.h"
#include "engine/NoticeHook.h"
#include "scenes/ScoreFile.h"
#include "scenes/ScoreRow.h"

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
  row.side = side_code::kEmptyRow;
}

constexpr std::size_t kFileBytes = ScoreRow::kBytes * kScoreRows;

// The table this session started from: the rows of g_scores that are not in it are
// the session's own new entries.
ScoreEntry g_startingTable[kScoreRows] = {};

// Two rows are the same entry when what a reader sees of them is the same.
bool sameEntry(const ScoreEntry& a, const ScoreEntry& b) {
  return std::strncmp(a.name, b.name, sizeof a.name) == 0 && a.level == b.level && a.wave == b.wave &&
         a.score == b.score && a.side == b.side;
}

int rankIn(const ScoreEntry (&table)[kScoreRows], const ScoreEntry& entry) {
  for (int row = 0; row < kScoreRows; ++row)
    if (table[row].score <= entry.score) return row;
  return -1;
}

void insertInto(ScoreEntry (&table)[kScoreRows], const ScoreEntry& entry, int pos) {
  for (int row = kScoreRows - 1; row > pos; --row) table[row] = table[row - 1];
  table[pos] = entry;
}

// Whole records of the file, the rest empty rows, as loading reads them.
void decodeTable(const unsigned char* bytes, std::size_t size, ScoreEntry (&table)[kScoreRows]) {
  for (ScoreEntry& row : table) makeEmptyRow(row);
  const std::size_t rows = size / ScoreRow::kBytes;
  for (std::size_t i = 0; i < rows; ++i) ScoreRow::decode(bytes + i * ScoreRow::kBytes, table[i]);
}

// Another copy of the game may have saved since this one started: the table
// written is what is on disk now with this session's new entries put in by the same
// ranking as ever. An entry already there (this session saved it before) is not
// put in twice. Of equal scores the older entry goes in first, so the newer one
// lands above it, as when they were inserted.
void mergeInto(ScoreEntry (&table)[kScoreRows]) {
  bool fromStart[kScoreRows] = {};
  bool onDisk[kScoreRows] = {};
  bool isNew[kScoreRows] = {};
  const auto claim = [](const ScoreEntry(&rows)[kScoreRows], bool(&claimed)[kScoreRows],
                        const ScoreEntry& entry) {
    for (int i = 0; i < kScoreRows; ++i)
      if (!claimed[i] && sameEntry(rows[i], entry)) return claimed[i] = true;
    return false;
  };
  for (int row = 0; row < kScoreRows; ++row) isNew[row] = !claim(g_startingTable, fromStart, g_scores[row]);
  ScoreEntry found[kScoreRows];
  std::memcpy(found, table, sizeof found);
  for (int row = kScoreRows - 1; row >= 0; --row) {
    if (!isNew[row] || claim(found, onDisk, g_scores[row])) continue;
    const int pos = rankIn(table, g_scores[row]);
    if (pos >= 0) insertInto(table, g_scores[row], pos);
  }
}

constexpr const char* kUnsavedNotice = "scores not saved";

// A file that is not a table of ours stays so for the session: said once.
bool g_saidNotOurs = false;

void reportUnsaved(const ScoreFile& file) {
  if (file.notOurs() && g_saidNotOurs) return;
  g_saidNotOurs = g_saidNotOurs || file.notOurs();
  std::fprintf(stderr, "dezudodi: could not save %s: %s\n", kScoresFile, file.problem().c_str());
  NoticeHook::show(kUnsavedNotice);
}

// Up to `size` bytes from the start of the table's file; how many were read.
std::size_t readStart(int descriptor, unsigned char* bytes, std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    const ssize_t got = pread(descriptor, bytes + total, size - total, static_cast<off_t>(total));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}
}  // namespace

const ScoreEntry g_defaultScores[kScoreRows] = {
    defaultRow("borvik", 5980, side_code::kSoviet),    defaultRow("tavmorn", 4710, side_code::kUs),
    defaultRow("velmarino", 2850, side_code::kSoviet), defaultRow("durnass", 1990, side_code::kSoviet),
    defaultRow("pemberwyn", 1560, side_code::kUs),     defaultRow("kolvadek", 1100, side_code::kSoviet),
    defaultRow("hasket", 730, side_code::kUs),         defaultRow("wilbry", 580, side_code::kUs),
    defaultRow("zamprovich", 310, side_code::kSoviet), defaultRow("quibley", 200, side_code::kUs),
};

// A pipe or a device in the table's place is read as no table at all: opening or
// reading it could wait for ever. What a save killed midway left beside it goes.
void loadScores() {
  FileReplacer::removeLeftovers(kScoresFile);
  const int descriptor = DataFile::openPlain(kScoresFile);
  if (descriptor < 0) {
    if (errno != ENOENT)
      std::fprintf(stderr, "dezudodi: cannot read %s: %s: the default table is used\n", kScoresFile,
                   errno == EINVAL ? "not a regular file" : std::strerror(errno));
    std::memcpy(g_scores, g_defaultScores, sizeof g_scores);
  } else {
    unsigned char bytes[kFileBytes];
    const std::size_t size = readStart(descriptor, bytes, kFileBytes);
    close(descriptor);
    decodeTable(bytes, size, g_scores);
  }
  std::memcpy(g_startingTable, g_scores, sizeof g_startingTable);
  g_saidNotOurs = false;
}

void startScoresFrom(const ScoreEntry (&table)[kScoreRows]) {
  std::memcpy(g_scores, table, sizeof g_scores);
  std::memcpy(g_startingTable, table, sizeof g_startingTable);
  g_saidNotOurs = false;
}

void saveScores() {
  ScoreFile file(kScoresFile, kFileBytes);
  const bool opened = file.open();
  if (!file.lockProblem().empty())
    std::fprintf(stderr, "dezudodi: saving %s without its lock: %s\n", kScoresFile, file.lockProblem().c_str());
  if (!opened) return reportUnsaved(file);
  ScoreEntry table[kScoreRows];
  std::memcpy(table, g_scores, sizeof table);
  if (file.exists()) {
    unsigned char found[kFileBytes];
    decodeTable(found, file.read(found, kFileBytes), table);
    mergeInto(table);
  }
  unsigned char bytes[kFileBytes];
  for (int i = 0; i < kScoreRows; ++i) ScoreRow::encode(table[i], bytes + i * ScoreRow::kBytes);
  if (!file.replace(bytes, kFileBytes)) reportUnsaved(file);
}

int rankOf(const ScoreEntry& entry) {
  return rankIn(g_scores, entry);
}

void insertScore(const ScoreEntry& entry, int pos) {
  if (pos < 0 || pos >= kScoreRows) return;
  insertInto(g_scores, entry, pos);
  saveScores();
}
