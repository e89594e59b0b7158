#pragma once

#include <cstdint>
#include <string>

// A fingerprint of everything the game remembers between frames: the live scene and
// its entities (class, place, walk target, timers), the Game's fields, the program
// globals, the high-score table and how many random numbers have been drawn. Two
// runs that agree on it have, to any practical certainty, played the same game.
class GameChecksum {
 public:
  // FNV-1a, 64 bits.
  static constexpr std::uint64_t kStart = 1469598103934665603ULL;
  static std::uint64_t mix(std::uint64_t hash, const void* bytes, std::size_t size);
  static std::uint64_t mixInt(std::uint64_t hash, std::int64_t value) {
    return mix(hash, &value, sizeof value);
  }
  static std::uint64_t mixFloat(std::uint64_t hash, float value) { return mix(hash, &value, sizeof value); }
  static std::uint64_t mixText(std::uint64_t hash, const std::string& text) {
    return mix(hash, text.data(), text.size() + 1);
  }

  // The live state; call while the last scene still exists.
  static std::uint64_t ofLiveState();
  // The table and the globals that outlive the scenes; call after shut-down saved
  // the table, and mix in the live state taken before.
  static std::uint64_t withTable(std::uint64_t liveState);

  // The live scene's name: "Menu", "Game", "HighScore", "NameEntry" or "none".
  static const char* sceneName();
};
