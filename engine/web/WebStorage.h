#pragma once

#include <ctime>
#include <string>
#include <vector>

// The game's own files ("scores.dat", the replays) kept in the browser's storage.
// The page brings them back into the working folder before the game starts
// (web_storage.js); after every frame this looks whether the game wrote any of them
// (the table when it changes, the running replay at least once a second, the
// settings), and if so copies the kept files out and writes them through.
class WebStorage {
 public:
  // `kept`: the file names, in the working folder, that outlive the page.
  explicit WebStorage(std::vector<std::string> kept);

  // Makes the game's folder (with the data files and the restored saves) the
  // working directory; false when it is missing.
  static bool enterGameFolder();

  // Call after each frame: saves when a kept file changed since last seen.
  void saveIfChanged();
  // Copies the kept files out and writes them through now.
  void save();

 private:
  struct Stamp {
    bool exists = false;
    long long size = 0;
    std::time_t seconds = 0;
    long nanoseconds = 0;
    bool operator!=(const Stamp& other) const {
      return exists != other.exists || size != other.size || seconds != other.seconds ||
             nanoseconds != other.nanoseconds;
    }
  };
  Stamp stampOf(const std::string& name) const;

  std::vector<std::string> kept_;
  std::vector<Stamp> lastSeen_;  // of each kept file
};
