#pragma once

#include <string>

// An advisory lock between copies of the game on one file, so that one copy's
// read-change-write of it cannot cross another's. It is a lock file beside the file
// ("<file>.lock", left there for the next time); where nothing can be made beside
// it, the file itself is locked, which is enough there because it is then written in
// place. The wait is bounded: a copy that stopped while holding the lock never hangs
// another, which then goes on without it.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock guarding `path` (the file itself, links already followed). False,
  // with the reason in problem(), when it could not be had within kWait.
  bool take(const std::string& path);
  void release();

  const std::string& problem() const { return problem_; }

  static constexpr int kWait = 2000;       // milliseconds, at the most
  static constexpr int kRetryEvery = 5;    // milliseconds
  static constexpr const char* kSuffix = ".lock";

 private:
  bool fail(const std::string& reason);

  int descriptor_ = -1;
  std::string problem_;
};
