#include "app/comforts/SettingsFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "engine/DataFile.h"
#include "engine/FileLock.h"
#include "engine/FileReplacer.h"

namespace {
constexpr const char* kFolder = "dezudodi";
constexpr const char* kFileName = "settings";
constexpr mode_t kFolderMode = 0700;  // a user's configuration is their own
// How older builds named their temporary file: "settings.new-<pid>".
constexpr const char* kFormerTemporaryMark = ".new-";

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

// Each setting `mine` changed since `known`, put into `into`.
void applyChanges(const Settings& known, const Settings& mine, Settings& into) {
  if (mine.fullScreen != known.fullScreen) into.fullScreen = mine.fullScreen;
  if (mine.musicLevel != known.musicLevel) into.musicLevel = mine.musicLevel;
  if (mine.effectsLevel != known.effectsLevel) into.effectsLevel = mine.effectsLevel;
  if (mine.muted != known.muted) into.muted = mine.muted;
  if (mine.windowWidth != known.windowWidth || mine.windowHeight != known.windowHeight) {
    into.windowWidth = mine.windowWidth;
    into.windowHeight = mine.windowHeight;
  }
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

bool SettingsFile::readOurs(FileReplacer& file, Settings& settings) {
  settings = Settings();
  if (!file.exists()) return true;
  if (file.size() > static_cast<long long>(kLargestFile)) return false;
  std::vector<unsigned char> bytes(kLargestFile + 1);
  const std::size_t got = file.read(bytes.data(), bytes.size());
  if (got > kLargestFile) return false;
  return settings.parse(std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got)));
}

// Anything there but a file of ours (a folder, a pipe, an unreadable file, a loop of
// links, someone else's text) is left alone, and the defaults are played. A read-only
// file of ours is the player's "keep these": played, never written.
Settings SettingsFile::load() {
  mayWrite_ = false;
  known_ = Settings();
  if (path_.empty()) return known_;
  FileReplacer::removeLeftovers(path_, kFormerTemporaryMark);
  Settings settings;
  if (!readPlain(path_, settings)) return known_;
  FileReplacer file(path_);
  mayWrite_ = file.open();
  known_ = settings;
  return settings;
}

bool SettingsFile::readPlain(const std::string& path, Settings& settings) {
  settings = Settings();
  const int descriptor = DataFile::openPlain(path);
  if (descriptor < 0) return errno == ENOENT;
  std::string text;
  char buffer[kLargestFile + 1];
  ssize_t got = 0;
  while (text.size() <= kLargestFile && (got = read(descriptor, buffer, sizeof buffer)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(descriptor);
  return got >= 0 && text.size() <= kLargestFile && settings.parse(text);
}

bool SettingsFile::save(const Settings& settings) {
  if (!mayWrite_ || path_.empty()) return false;
  FileReplacer file(path_);
  if (!file.find() || !makeParents(file.path())) return false;
  // Another copy of the game may have saved a change of its own since: read again
  // under the lock, and put in only what this copy changed.
  FileLock lock;
  if (!file.open()) return false;
  lock.take(file.path());
  Settings merged;
  if (!file.open() || !readOurs(file, merged)) return false;
  applyChanges(known_, settings, merged);
  const std::string text = merged.format();
  if (!file.replace(reinterpret_cast<const unsigned char*>(text.data()), text.size())) return false;
  known_ = settings;
  return true;
}
