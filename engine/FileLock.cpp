#include "engine/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

constexpr mode_t kLockMode = 0666;  // before the umask, as a table made there would get
constexpr long kNanosecondsPerMillisecond = 1000000;

// Read-only is enough to lock, so a lock file another user made serves too.
int openLockFile(const std::string& path) {
  const int descriptor =
      open((path + FileLock::kSuffix).c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kLockMode);
  if (descriptor >= 0) return descriptor;
  return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

void sleepFor(int milliseconds) {
  timespec wait = {0, milliseconds * kNanosecondsPerMillisecond};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace

bool FileLock::fail(const std::string& reason) {
  problem_ = reason;
  return false;
}

bool FileLock::take(const std::string& path) {
  release();
  descriptor_ = openLockFile(path);
  // Neither beside it nor the file: there is nothing another copy could write either.
  if (descriptor_ < 0) return errno == ENOENT ? true : fail(std::strerror(errno));
  for (int waited = 0;; waited += kRetryEvery) {
    if (flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return fail(std::strerror(errno));
    if (waited >= kWait) return fail("another copy of the game held it for " + std::to_string(kWait / 1000) + " s");
    sleepFor(kRetryEvery);
  }
}

void FileLock::release() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
}
