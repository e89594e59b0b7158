#pragma once

#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Audio.h"

// The sound effects of an OpenAL sound layer: each sample in a buffer of its own,
// played on a pool of voices at the rate asked for (the pitch follows), a new
// effect taking a finished voice or else the one started longest ago. Only OpenAL
// 1.1 calls, so the desktop's layer and the browser's share it. The device and the
// context stay with the layer, which calls release() while its context is current.
class EffectVoices {
 public:
  static constexpr int kVoices = 32;  // sound effects heard at once

  EffectVoices() = default;
  ~EffectVoices() = default;
  EffectVoices(const EffectVoices&) = delete;
  EffectVoices& operator=(const EffectVoices&) = delete;

  // Makes the voices in the current context; false when the library has none to give.
  bool open();
  // Deletes the voices and every sample's buffer.
  void release();

  // A buffer for 16-bit PCM, `frames` frames of `channels` (1 or 2) values each: its
  // handle, or 0 when the library has no room for it.
  Audio::Sample add(const std::int16_t* pcm, std::size_t frames, int channels, int rateHz);
  void play(Audio::Sample sample, int rateHz);
  // The player's level for every effect, those sounding and those to come: 0..1.
  void setLevel(float level);

 private:
  struct Loaded {
    ALuint buffer;
    int rateHz;
  };

  int pickVoice() const;

  std::vector<Loaded> samples_;  // index = handle - 1
  ALuint voices_[kVoices] = {};
  std::uint64_t voiceStarted_[kVoices] = {};  // when each voice was last started, in playbacks
  std::uint64_t playbacks_ = 0;
  float level_ = 1.0f;
  bool open_ = false;
};
