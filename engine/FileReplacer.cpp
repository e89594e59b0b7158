#include "engine/FileReplacer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxLinksFollowed = 40;  // as the kernel allows before ELOOP
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kNewFileMode = 0666;  // what fopen would create, before the umask
constexpr const char* kTemporaryMark = ".partial-";  // then the pid, "-" and six random characters

std::string errorText(int error) {
  return std::strerror(error);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Writes all of `bytes` at `offset`, going on after interruptions.
bool writeAllAt(int descriptor, const unsigned char* bytes, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t written = pwrite(descriptor, bytes, size, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

bool fitsTheSizeLimit(std::size_t size) {
  struct rlimit limit;
  return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || size <= limit.rlim_cur;
}

constexpr std::size_t kRandomPart = 6;  // the XXXXXX of the temporary's name

bool processGone(pid_t pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

// The pid at the start of `text` and where it stops; 0 when there is none.
pid_t leadingPid(const std::string& text, std::size_t& stop) {
  long long pid = 0;
  for (stop = 0; stop < text.size() && text[stop] >= '0' && text[stop] <= '9' && pid < (1LL << 31); ++stop)
    pid = pid * 10 + (text[stop] - '0');
  return stop > 0 && pid < (1LL << 31) ? static_cast<pid_t>(pid) : 0;
}

// The process that named a leftover `name` beside `file`, or 0 when the name is not
// one of a temporary: "<file><mark><pid>-XXXXXX", or "<file><formerMark><pid>".
pid_t leftoverOwner(const std::string& name, const std::string& file, const char* formerMark) {
  for (const char* mark : {kTemporaryMark, formerMark}) {
    if (mark == nullptr) continue;
    const std::string prefix = file + mark;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    std::size_t stop = 0;
    const pid_t pid = leadingPid(rest, stop);
    const bool current = mark == kTemporaryMark;
    const bool shaped = current ? rest.size() == stop + 1 + kRandomPart && rest[stop] == '-' : rest.size() == stop;
    if (pid > 0 && shaped) return pid;
  }
  return 0;
}

}  // namespace

void FileReplacer::removeLeftovers(const std::string& path, const char* formerMark) {
  FileReplacer file(path);
  if (!file.find()) return;
  const std::string folder = folderOf(file.path_);
  const std::string name = file.path_.substr(folder.size());
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const pid_t owner = leftoverOwner(entry->d_name, name, formerMark);
    if (owner > 0 && processGone(owner)) unlinkat(dirfd(listing), entry->d_name, 0);
  }
  closedir(listing);
}

FileReplacer::~FileReplacer() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool FileReplacer::fail(const std::string& reason) {
  problem_ = reason;
  return false;
}

// Follows symbolic links to the file they name, which need not exist yet.
bool FileReplacer::find() {
  if (found_) return true;
  for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
    char link[4096];
    const ssize_t length = readlink(path_.c_str(), link, sizeof link);
    if (length < 0) {
      if (errno == EINVAL || errno == ENOENT) return found_ = true;  // not a link, or nothing there yet
      return fail(errorText(errno));
    }
    if (static_cast<std::size_t>(length) >= sizeof link) return fail(errorText(ENAMETOOLONG));
    const std::string target(link, static_cast<std::size_t>(length));
    path_ = target[0] == '/' ? target : folderOf(path_) + target;
  }
  return fail(errorText(ELOOP));
}

bool FileReplacer::open() {
  if (!find()) return false;
  // Again: what is there now, which another process may have replaced meanwhile.
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
  status_ = {};
  struct stat status;
  if (stat(path_.c_str(), &status) != 0) return errno == ENOENT ? true : fail(errorText(errno));
  if (S_ISDIR(status.st_mode)) return fail(errorText(EISDIR));
  if (!S_ISREG(status.st_mode)) return fail("not a regular file");
  // The player's own "leave it alone", which the superuser could otherwise override.
  if ((status.st_mode & kAnyWrite) == 0) return fail("the file is read-only");
  // Reading too: what is there now is merged with, never written over unseen.
  descriptor_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (descriptor_ < 0) return fail(errorText(errno));
  if (fstat(descriptor_, &status_) != 0) return fail(errorText(errno));
  if (!S_ISREG(status_.st_mode)) {
    // Swapped for something else since it was looked at.
    close(descriptor_);
    descriptor_ = -1;
    return fail("not a regular file");
  }
  return true;
}

std::size_t FileReplacer::read(unsigned char* bytes, std::size_t size) {
  std::size_t total = 0;
  while (exists() && total < size) {
    const ssize_t got = pread(descriptor_, bytes + total, size - total, static_cast<off_t>(total));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

bool FileReplacer::replace(const unsigned char* bytes, std::size_t size) {
  // Renaming would give the other names of the file the old table for good.
  if (exists() && status_.st_nlink > 1) return writeInPlace(bytes, size);
  switch (replaceThroughTemporary(bytes, size)) {
    case Outcome::kReplaced:
      return true;
    case Outcome::kFailed:
      return false;
    case Outcome::kNoTemporary:
      break;
  }
  // Nothing can be made beside it (a read-only folder, another owner): in place.
  return exists() ? writeInPlace(bytes, size) : false;
}

FileReplacer::Outcome FileReplacer::replaceThroughTemporary(const unsigned char* bytes, std::size_t size) {
  // A name of its own: a stale or foreign file of any fixed name cannot block it.
  std::string temporary = path_ + kTemporaryMark + std::to_string(getpid()) + "-XXXXXX";
  int descriptor = mkostemp(&temporary[0], O_CLOEXEC);
  if (descriptor >= 0 && !exists()) descriptor = recreateWithCreationMode(descriptor, temporary);
  if (descriptor < 0) {
    fail(errorText(errno));
    return Outcome::kNoTemporary;
  }
  if (!giveOwnerAndMode(descriptor)) {
    close(descriptor);
    unlink(temporary.c_str());
    return Outcome::kNoTemporary;
  }
  const bool written = writeAllAt(descriptor, bytes, size, 0) && fsync(descriptor) == 0;
  const int writeError = written ? 0 : errno;
  const bool closed = close(descriptor) == 0;
  const int error = written ? errno : writeError;
  if (!written || !closed) {
    fail(errorText(error));
    unlink(temporary.c_str());
    // A full disk has no room for a second copy, but the old one's blocks are there.
    return error == ENOSPC || error == EDQUOT ? Outcome::kNoTemporary : Outcome::kFailed;
  }
  if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
    fail(errorText(errno));
    unlink(temporary.c_str());
    return Outcome::kFailed;
  }
  return Outcome::kReplaced;
}

// A new file gets what creating it directly would give: the name mkostemp found,
// made again by open, which applies the umask (reading the umask instead is not
// reliable everywhere the game runs).
int FileReplacer::recreateWithCreationMode(int descriptor, const std::string& temporary) {
  close(descriptor);
  unlink(temporary.c_str());
  return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
}

// The new file takes the old one's owner and mode; when the owner cannot be kept,
// nothing is renamed.
bool FileReplacer::giveOwnerAndMode(int temporary) {
  if (!exists()) return true;
  struct stat made;
  if (fstat(temporary, &made) != 0) return false;
  if ((made.st_uid != status_.st_uid || made.st_gid != status_.st_gid) &&
      fchown(temporary, status_.st_uid, status_.st_gid) != 0)
    return false;
  return fchmod(temporary, status_.st_mode & 07777) == 0;
}

// One write over the start of the file: a kill cannot stop it halfway. A longer
// file is cut after it, so a kill before the cut still loads the new table.
bool FileReplacer::writeInPlace(const unsigned char* bytes, std::size_t size) {
  // Under a file-size limit the write would stop part-way and mix the two.
  if (!fitsTheSizeLimit(size)) return fail(errorText(EFBIG));
  if (!writeAllAt(descriptor_, bytes, size, 0)) return fail(errorText(errno));
  if (status_.st_size > static_cast<off_t>(size) && ftruncate(descriptor_, static_cast<off_t>(size)) != 0)
    return fail(errorText(errno));
  if (fsync(descriptor_) != 0) return fail(errorText(errno));
  return true;
}
