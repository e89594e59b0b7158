#pragma once

#include <cstdint>

// One row of the high-score table and of "scores.dat": 28 bytes, the same in
// memory and in the file (the score little-endian).
struct ScoreEntry {
  char name[15];          // at most 14 characters and a terminator
  std::uint8_t level;     // counted from 1
  std::uint8_t wave;      // counted from 1
  std::uint8_t pad1[3];
  std::int32_t score;
  std::uint8_t side;      // a side code: the campaign it was played in
  std::uint8_t pad2[3];
};
static_assert(sizeof(ScoreEntry) == 28, "a score row is 28 bytes on disk");

// Side codes held by ScoreEntry::side.
namespace side_code {
constexpr int kEmptyRow = 0;
constexpr int kSoviet = 1;  // the Soviet campaign
constexpr int kUs = 2;      // the US campaign
}  // namespace side_code

constexpr int kScoreRows = 10;
constexpr int kScoreNameLength = 14;
extern const char* const kScoresFile;

extern ScoreEntry g_scores[kScoreRows];
extern const ScoreEntry g_defaultScores[kScoreRows];
extern ScoreEntry g_pendingScore;
extern int g_lastRank;  // the row to highlight, -1 for none

// Fills g_scores from "scores.dat" in the working directory (its first 280 bytes), or
// from the defaults when there is none. Anything there but a regular file (a pipe, a
// device) counts as none, said on stderr.
void loadScores();
// Begins a session with this table, as loading does: its rows are not the session's
// new entries.
void startScoresFrom(const ScoreEntry (&table)[kScoreRows]);
// Writes g_scores to "scores.dat". Entries another copy of the game saved there
// since this session started stay: the session's new entries go in among them (the
// session's own table, g_scores, is not changed). Copies saving at the same moment
// take turns, so none writes over what another just put in. A failure leaves the old
// file as it was, says so in one line on stderr and in a notice on screen (through
// NoticeHook). A file longer than any table is not ours: it is never written, which is
// said once a session; the session's entries stay in g_scores.
void saveScores();
// The row a score would take, 0..9 (ties go above), or -1 when all ten are greater.
int rankOf(const ScoreEntry& entry);
// Puts a copy of the entry at row pos, pushing the rows below down, and saves.
// A position outside the table is ignored.
void insertScore(const ScoreEntry& entry, int pos);
