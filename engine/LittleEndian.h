#pragma once

#include <cstdint>
#include <cstring>

// The game's files keep their numbers little-endian, whatever the host's byte order:
// the font's header and glyphs, an image's size, a wave file's chunks, a score.
class LittleEndian {
 public:
  static std::uint16_t read16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }
  static std::uint32_t read32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  }
  static std::int32_t readInt32(const unsigned char* bytes) { return bitsAs<std::int32_t>(read32(bytes)); }
  static float readFloat(const unsigned char* bytes) { return bitsAs<float>(read32(bytes)); }

  static void write32(std::uint32_t value, unsigned char* bytes) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  }

 private:
  template <typename T>
  static T bitsAs(std::uint32_t bits) {
    static_assert(sizeof(T) == sizeof bits, "four bytes");
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
};
