#include "scenes/ScoreFile.h"

bool ScoreFile::fail(const std::string& reason) {
  problem_ = reason;
  return false;
}

bool ScoreFile::open() {
  return file_.open() || fail(file_.problem());
}

bool ScoreFile::replace(const unsigned char* bytes, std::size_t size) {
  return file_.replace(bytes, size) || fail(file_.problem());
}
