#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A RIFF wave file of 16-bit PCM, mono or stereo: what the game's samples are.
class WavFile {
 public:
  // Reads and checks the file; false (and nothing kept) when it is not such a file.
  bool load(const std::string& path);
  // The same from bytes already in memory.
  bool parse(const std::vector<unsigned char>& bytes);

  int channels() const { return channels_; }
  int rateHz() const { return rateHz_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }  // interleaved

 private:
  bool read(const std::vector<unsigned char>& bytes);

  int channels_ = 0;
  int rateHz_ = 0;
  std::vector<std::int16_t> samples_;
};
