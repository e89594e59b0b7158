#include "scenes/ScoreFile.h"

bool ScoreFile::fail(const std::string& reason) {
  problem_ = reason;
  return false;
}

bool ScoreFile::open() {
  if (!file_.open()) return fail(file_.problem());
  // Beside the file the links lead to: every way of naming the table takes one lock.
  // Then opened again, as what was there may have been replaced while this waited.
  lock_.take(file_.path());
  return file_.open() || fail(file_.problem());
}

bool ScoreFile::replace(const unsigned char* bytes, std::size_t size) {
  return file_.replace(bytes, size) || fail(file_.problem());
}
