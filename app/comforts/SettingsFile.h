#pragma once

#include <cstddef>
#include <string>

#include "app/comforts/Settings.h"

// The settings file, "${XDG_CONFIG_HOME:-~/.config}/dezudodi/settings". Nothing about
// it can stop the game: a missing, empty, unreadable or garbled file gives the
// defaults, and a failed write is let go. Nor can the game hurt it: a file that is
// not ours is never written over, and a write goes to a temporary file beside it
// that is renamed over it whole.
class SettingsFile {
 public:
  // The file at `path`; "" for none at all (loads the defaults, saves nothing).
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}

  // Where the file lives for this user; "" when neither XDG_CONFIG_HOME nor HOME
  // names an absolute folder.
  static std::string defaultPath();

  Settings load();
  // False when nothing was written: no path, a file that is not ours, or a failure.
  bool save(const Settings& settings);

  const std::string& path() const { return path_; }

  static constexpr std::size_t kLargestFile = 4096;  // bytes; anything longer is not ours

 private:
  std::string path_;
  bool mayWrite_ = false;  // set by load when the path is free or holds a file of ours
};
