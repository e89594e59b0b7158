#pragma once

#include <AL/al.h>
#include <sndfile.h>

#include <memory>
#include <string>
#include <vector>

// One looping music track: decoded a chunk at a time into a short queue of OpenAL
// buffers on a voice of its own. At the end of the file decoding carries on from
// the top inside the same chunk, so the loop has no gap.
class MusicStream {
 public:
  // Opens the file and decodes the first chunks; null when it cannot be decoded.
  static std::unique_ptr<MusicStream> open(const std::string& path);
  // Stops at once and releases the voice, the buffers and the file.
  ~MusicStream();
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  // Starts playing at `gain` (0..1), times the player's level.
  void start(float gain);
  // The player's music level (0..1), applied at once.
  void setLevel(float level);
  // Refills the buffers the voice has played and restarts it should it have run dry.
  void feed();

  static constexpr int kBuffers = 6;         // queued chunks: 6 x 4096 frames, over half a second
  static constexpr int kChunkFrames = 4096;  // frames decoded at a time

 private:
  MusicStream(SNDFILE* file, const SF_INFO& info);
  bool prime();
  bool fill(ALuint buffer);

  SNDFILE* file_;
  int channels_;
  int rate_;
  ALenum format_;
  ALuint source_ = 0;
  ALuint buffers_[kBuffers] = {};
  std::vector<short> chunk_;
  bool playing_ = false;
  float gain_ = 1.0f;
  float level_ = 1.0f;
};
