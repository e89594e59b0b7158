#pragma once

#include <sys/types.h>
#include <string>

// A fresh folder in the temporary folder for a run's own files, removed on every way
// out: by the destructor on a normal end, and otherwise (a signal, an abort, an exit
// that skips destructors, even kill -9) by a small guardian process that waits for
// this one to end, however it ends, and then removes the folder.
class ScratchFolder {
 public:
  // `name` starts the folder's name: /tmp/<name>-XXXXXX.
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // False when no folder could be made, or no guardian started for it.
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  void makeGuardedFolder(const std::string& name, const sigset_t& unblocked);
  bool startGuardian(const sigset_t& unblocked);

  std::string path_;
  int lifeline_ = -1;  // the guardian reads it until this process's end closes it
  pid_t guardian_ = -1;
};
