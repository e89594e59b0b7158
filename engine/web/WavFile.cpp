/*
 * Loads a RIFF wave file into interleaved 16-bit samples, with its channel count and rate. load
 * reads the whole file in 4 KB blocks up to kMaxFileBytes and hands the bytes to parse. parse runs
 * read, and when read fails it zeroes all three members so nothing half-read is kept. read walks
 * the chunk list, takes the format from a "fmt " chunk and the samples from the first "data" chunk
 * after it.
 */
#include "engine/web/WavFile.h"

#include <cstdio>
#include <cstring>

#include "engine/LittleEndian.h"

namespace {

constexpr std::size_t kMaxFileBytes = 32u << 20;  // no sound effect comes near this
constexpr int kPcmFormat = 1;
constexpr int kBitsPerSample = 16;

}  // namespace

bool WavFile::load(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<unsigned char> bytes;
  unsigned char block[4096];
  std::size_t got = 0;
  // Reading stops once the buffer has passed the cap, so an oversized file is read at most one
  // block beyond it and then refused below.
  while ((got = std::fread(block, 1, sizeof block, file)) > 0 && bytes.size() <= kMaxFileBytes)
    bytes.insert(bytes.end(), block, block + got);
  std::fclose(file);
  return bytes.size() <= kMaxFileBytes && parse(bytes);
}

bool WavFile::parse(const std::vector<unsigned char>& bytes) {
  if (read(bytes)) return true;
  channels_ = 0;
  rateHz_ = 0;
  samples_.clear();
  return false;
}

bool WavFile::read(const std::vector<unsigned char>& bytes) {
  channels_ = 0;
  rateHz_ = 0;
  samples_.clear();
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return false;
  bool haveFormat = false;
  std::size_t at = 12;
  // Chunks: a four-letter name, a length, the body padded to an even length.
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    const std::size_t length = LittleEndian::read32(chunk + 4);
    const std::size_t body = at + 8;
    // Compared against what remains rather than computing body + length, which could wrap; a chunk
    // claiming more bytes than the file holds fails the whole read.
    if (length > bytes.size() - body) return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
      const int format = static_cast<int>(LittleEndian::read16(chunk + 8));
      const int channels = static_cast<int>(LittleEndian::read16(chunk + 10));
      const int bits = static_cast<int>(LittleEndian::read16(chunk + 22));
      if (format != kPcmFormat || bits != kBitsPerSample || (channels != 1 && channels != 2)) return false;
      channels_ = channels;
      rateHz_ = static_cast<int>(LittleEndian::read32(chunk + 12));
      haveFormat = rateHz_ > 0;
    } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
      // An odd byte count drops the last byte, so a length of 9 gives 4 samples; an empty chunk
      // gives none and fails.
      const std::size_t count = length / 2;
      samples_.resize(count);
      for (std::size_t i = 0; i < count; ++i)
        samples_[i] = static_cast<std::int16_t>(LittleEndian::read16(bytes.data() + body + 2 * i));
      return !samples_.empty();
    }
    // Pad bytes are skipped: a 3-byte chunk at 12 puts the next one at 12 + 8 + 3 + 1 = 24.
    at = body + length + (length & 1);
  }
  return false;
}
