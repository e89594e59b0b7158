#pragma once

#include <string>

// Where the build put the game's data files, and the test's own fixtures.
inline std::string dataPath(const std::string& relative) {
  return std::string(DEZUDODI_DATA_DIR) + "/" + relative;
}
inline std::string fixturePath(const std::string& name) {
  return std::string(ASSET_FIXTURE_DIR) + "/" + name;
}
