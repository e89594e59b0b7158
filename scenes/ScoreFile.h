#pragma once

#include <cstddef>
#include <string>

#include "engine/FileLock.h"
#include "engine/FileReplacer.h"

// The file the high-score table is kept in: read and replaced whole, as a
// FileReplacer replaces it, so a kill at any moment leaves the old table or the new.
// From open() to the end of the ScoreFile, other copies of the game wait for it (a
// FileLock): a save reads what is there, merges and writes, and two copies doing that
// at once would each write over the other's entries.
class ScoreFile {
 public:
  // `largestTable`: the most bytes a table the game writes can hold. A longer file is
  // not a table of ours (another file a link leads to, something put there): it is
  // read as a table is, but never written over.
  ScoreFile(const std::string& path, std::size_t largestTable) : file_(path), largestTable_(largestTable) {}

  // Finds the file, takes the lock and opens it. False, with the reason in problem(),
  // when it is there but must not be written; notOurs() tells a file that is longer
  // than a table. A file that is not there yet is no problem:
  // replace() creates it.
  bool open();
  // Whether a file was there to open.
  bool exists() const { return file_.exists(); }
  // Reads up to `size` bytes from its start; how many were read.
  std::size_t read(unsigned char* bytes, std::size_t size) { return file_.read(bytes, size); }
  // Makes `bytes` the whole table. False, with the reason in problem(), when it could
  // not; the old table is then still there.
  bool replace(const unsigned char* bytes, std::size_t size);

  bool notOurs() const { return notOurs_; }
  // Why the lock could not be had ("" when it was): the file is then opened all the
  // same, as the lock would only have made the save wait.
  const std::string& lockProblem() const { return lock_.problem(); }
  // Why the last operation failed, in a few words.
  const std::string& problem() const { return problem_; }

 private:
  bool openIfOurs();
  bool fail(const std::string& reason);

  FileReplacer file_;
  std::size_t largestTable_;
  FileLock lock_;
  bool notOurs_ = false;
  std::string problem_;
};
