#pragma once

#include <cstddef>
#include <string>

#include "engine/FileReplacer.h"

// The file the high-score table is kept in: read and replaced whole, as a
// FileReplacer replaces it, so a kill at any moment leaves the old table or the new.
class ScoreFile {
 public:
  explicit ScoreFile(const std::string& path) : file_(path) {}

  // Finds the file and opens it. False, with the reason in problem(), when it is
  // there but must not be written. A file that is not there yet is no problem:
  // replace() creates it.
  bool open();
  // Whether a file was there to open.
  bool exists() const { return file_.exists(); }
  // Reads up to `size` bytes from its start; how many were read.
  std::size_t read(unsigned char* bytes, std::size_t size) { return file_.read(bytes, size); }
  // Makes `bytes` the whole table. False, with the reason in problem(), when it could
  // not; the old table is then still there.
  bool replace(const unsigned char* bytes, std::size_t size);

  // Why the last operation failed, in a few words.
  const std::string& problem() const { return problem_; }

 private:
  bool fail(const std::string& reason);

  FileReplacer file_;
  std::string problem_;
};
