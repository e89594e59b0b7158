#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

// The file the high-score table is kept in, written so that the player never loses
// it: a kill at any moment leaves the old content or the new. The content is
// written beside the file and renamed over it, keeping the file's mode and owner;
// a symbolic link is followed and its target written. A file with more than one
// name, or one beside which nothing can be created, is written in place, with one
// write, so that every name keeps seeing the table. A file that must not be written
// (a directory, a device, a file no one may write, one this process cannot open)
// is left as it is.
class ScoreFile {
 public:
  explicit ScoreFile(const std::string& path) : path_(path) {}
  ~ScoreFile();
  ScoreFile(const ScoreFile&) = delete;
  ScoreFile& operator=(const ScoreFile&) = delete;

  // Finds the file the path names and opens it for reading and writing. False, with
  // the reason in problem(), when it is there but must not be written. A file that
  // is not there yet is no problem: replace() creates it.
  bool open();
  // Whether a file was there to open.
  bool exists() const { return descriptor_ >= 0; }
  // Reads up to `size` bytes from its start; how many were read.
  std::size_t read(unsigned char* bytes, std::size_t size);
  // Makes `bytes` the whole content. False, with the reason in problem(), when it
  // could not; the old content is then still there.
  bool replace(const unsigned char* bytes, std::size_t size);

  // Why the last operation failed, in a few words.
  const std::string& problem() const { return problem_; }

 private:
  enum class Outcome { kReplaced, kFailed, kNoTemporary };

  bool findTarget();
  Outcome replaceThroughTemporary(const unsigned char* bytes, std::size_t size);
  bool giveOwnerAndMode(int temporary);
  bool writeInPlace(const unsigned char* bytes, std::size_t size);
  bool fail(const std::string& reason);

  std::string path_;  // after open(), the file at the end of any symbolic links
  int descriptor_ = -1;
  struct stat status_ = {};
  std::string problem_;
};
