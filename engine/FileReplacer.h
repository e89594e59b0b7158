#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

// Replaces the whole content of a small file the player keeps (the score table, the
// settings) so that the player never loses it: a kill at any moment leaves the old
// content or the new. The content is written to a temporary file beside it, which
// takes the old file's mode and owner, is synced, and is renamed over it; a symbolic
// link is followed and its target written. A file with more than one name, or one
// beside which nothing can be created, is written in place, with one write, so that
// every name keeps seeing it; so is one on a disk too full for a second copy, whose
// blocks are already there. A file that must not be written (a directory, a device,
// a pipe, a file no one may write, one this process cannot open) is left as it is.
//
// A temporary file is named "<file>.partial-<pid>-XXXXXX", so that one left behind by
// a killed process is known for what it is and removed at a later start.
class FileReplacer {
 public:
  explicit FileReplacer(const std::string& path) : path_(path) {}
  ~FileReplacer();
  FileReplacer(const FileReplacer&) = delete;
  FileReplacer& operator=(const FileReplacer&) = delete;

  // Follows symbolic links to the file the path names, which need not exist yet;
  // path() is then that file. False, with the reason in problem(), when the links
  // lead nowhere a file could be.
  bool find();
  // Finds the file (unless find() did) and opens it for reading and writing, without
  // waiting on anything. False, with the reason in problem(), when it is there but
  // must not be written. A file that is not there yet is no problem: replace()
  // creates it. Opening again looks afresh.
  bool open();
  // Whether a file was there to open.
  bool exists() const { return descriptor_ >= 0; }
  // Its length when it was opened, in bytes.
  long long size() const { return static_cast<long long>(status_.st_size); }
  // Reads up to `size` bytes from its start; how many were read.
  std::size_t read(unsigned char* bytes, std::size_t size);
  // Makes `bytes` the whole content. False, with the reason in problem(), when it
  // could not; the old content is then still there.
  bool replace(const unsigned char* bytes, std::size_t size);

  // Removes the temporary files that processes now gone left beside the file at
  // `path` (a kill in the middle of a save); those of a process still running stay.
  // `formerMark`, when given, also names the leftovers of an older way of saving:
  // "<file><formerMark><pid>".
  static void removeLeftovers(const std::string& path, const char* formerMark = nullptr);

  // The file at the end of any symbolic links, once find() or open() found it.
  const std::string& path() const { return path_; }
  // Why the last operation failed, in a few words.
  const std::string& problem() const { return problem_; }

 private:
  enum class Outcome { kReplaced, kFailed, kNoTemporary };

  Outcome replaceThroughTemporary(const unsigned char* bytes, std::size_t size);
  static int recreateWithCreationMode(int descriptor, const std::string& temporary);
  bool giveOwnerAndMode(int temporary);
  bool writeInPlace(const unsigned char* bytes, std::size_t size);
  bool fail(const std::string& reason);

  std::string path_;
  bool found_ = false;
  int descriptor_ = -1;
  struct stat status_ = {};
  std::string problem_;
};
