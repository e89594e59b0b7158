#pragma once

#include <cstddef>
#include <string>

#include "app/comforts/Settings.h"

class FileReplacer;

// The settings file, "${XDG_CONFIG_HOME:-~/.config}/dezudodi/settings". Nothing about
// it can stop the game: a missing, empty, unreadable or garbled file gives the
// defaults, and a failed write is let go. Nor can the game hurt it: a file that is
// not ours, or that no one may write, is never written over, and it is replaced as a
// FileReplacer replaces a file (its mode, owner, links and other names kept; what a
// killed save leaves behind removed at the next start). Copies of the game running at
// once each keep their own changes: a save reads the file again and puts in only the
// settings this copy changed.
class SettingsFile {
 public:
  // The file at `path`; "" for none at all (loads the defaults, saves nothing).
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}

  // Where the file lives for this user; "" when neither XDG_CONFIG_HOME nor HOME
  // names an absolute folder.
  static std::string defaultPath();

  Settings load();
  // Writes what changed in `settings` since the last load or save. False when nothing
  // was written: no path, a file that is not ours, or a failure.
  bool save(const Settings& settings);

  const std::string& path() const { return path_; }

  static constexpr std::size_t kLargestFile = 4096;  // bytes; anything longer is not ours

 private:
  // What the open file holds, over the defaults; false when it is not ours.
  static bool readOurs(FileReplacer& file, Settings& settings);
  // The same from a file that may be read-only; true with the defaults when there is
  // none.
  static bool readPlain(const std::string& path, Settings& settings);

  std::string path_;
  bool mayWrite_ = false;  // set by load when the path is free or holds a file of ours
  Settings known_;         // as this copy last read or wrote them
};
