#include "scenes/ScoreFile.h"

bool ScoreFile::fail(const std::string& reason) {
  problem_ = reason;
  return false;
}

bool ScoreFile::open() {
  if (!openIfOurs()) return false;
  // Beside the file the links lead to: every way of naming the table takes one lock.
  // Then opened again, as what was there may have been replaced while this waited.
  lock_.take(file_.path());
  return openIfOurs();
}

bool ScoreFile::openIfOurs() {
  if (!file_.open()) return fail(file_.problem());
  notOurs_ = file_.exists() && file_.size() > static_cast<long long>(largestTable_);
  if (notOurs_)
    return fail("it is longer than any table (" + std::to_string(largestTable_) +
                " bytes), so it is left as it is and this session's entries are kept only until it ends");
  return true;
}

bool ScoreFile::replace(const unsigned char* bytes, std::size_t size) {
  return file_.replace(bytes, size) || fail(file_.problem());
}
