#include "app/comforts/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr const char* kFolder = "dezudodi";
constexpr const char* kFileName = "settings";
constexpr mode_t kFolderMode = 0700;  // a user's configuration is their own
constexpr mode_t kFileMode = 0644;

bool absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

// Makes every missing folder of `path` (not the last component); false on failure.
bool makeParents(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// The file a write must replace: the path itself, or where a symbolic link there
// points, so a link the user made stays a link. "" when a link leads nowhere.
std::string writeTarget(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return "";
  return resolved;
}
}  // namespace

std::string SettingsFile::defaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (absolute(config)) {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (!absolute(home)) return "";
    base = std::string(home) + "/.config";
  }
  return base + "/" + kFolder + "/" + kFileName;
}

Settings SettingsFile::load() {
  Settings settings;
  mayWrite_ = !path_.empty();
  if (path_.empty()) return settings;
  const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    // Nothing there is ours to make; anything else there (no permission, a loop of
    // links) is left alone.
    mayWrite_ = errno == ENOENT;
    return settings;
  }
  struct stat info;
  std::string text;
  bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular) {
    char buffer[kLargestFile + 1];
    ssize_t got = 0;
    while (text.size() <= kLargestFile && (got = read(fd, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<std::size_t>(got));
    regular = got >= 0;
  }
  close(fd);
  if (!regular || text.size() > kLargestFile || !settings.parse(text)) {
    mayWrite_ = false;
    return Settings();
  }
  return settings;
}

bool SettingsFile::save(const Settings& settings) {
  if (!mayWrite_ || path_.empty()) return false;
  const std::string target = writeTarget(path_);
  if (target.empty() || !makeParents(target)) return false;
  const std::string temporary = target + ".new-" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, kFileMode);
  if (fd < 0) return false;
  const bool written = writeAll(fd, settings.format()) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}
