/*
 * Converts a table row to and from bytes by copying the whole struct, then fixing the score's byte
 * order.
 */
#include "scenes/ScoreRow.h"

#include <cstdint>
#include <cstring>

#include "engine/LittleEndian.h"

namespace {
constexpr std::size_t kScoreAt = offsetof(ScoreEntry, score);
}  // namespace

void ScoreRow::encode(const ScoreEntry& row, unsigned char* out) {
  std::memcpy(out, &row, kBytes);
  LittleEndian::write32(static_cast<std::uint32_t>(row.score), out + kScoreAt);
}

void ScoreRow::decode(const unsigned char* in, ScoreEntry& row) {
  std::memcpy(&row, in, kBytes);
  row.score = LittleEndian::readInt32(in + kScoreAt);
  // Ends the name at index 14 whatever the bytes held.
  row.name[kScoreNameLength] = '\0';
}
