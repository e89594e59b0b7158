/*
 * Each sample gets its own buffer, and the handle is its place in samples_ plus one. play puts a
 * sample on one of the kVoices sources: a free voice if there is one, else the voice stamped with
 * the oldest playback number. open must succeed before play does anything, and release deletes
 * both the voices and the buffers.
 */
#include "engine/al/EffectVoices.h"

bool EffectVoices::open() {
  // Clears any earlier error, so the check below sees only alGenSources.
  alGetError();
  alGenSources(kVoices, voices_);
  if (alGetError() != AL_NO_ERROR) return false;
  open_ = true;
  for (ALuint voice : voices_) {
    // Effects are not placed in space.
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice, AL_POSITION, 0, 0, 0);
  }
  return true;
}

void EffectVoices::release() {
  if (open_) alDeleteSources(kVoices, voices_);
  open_ = false;
  // Buffers are deleted even when the voices never opened, since add works without open.
  for (const Loaded& sample : samples_) alDeleteBuffers(1, &sample.buffer);
  samples_.clear();
}

Audio::Sample EffectVoices::add(const std::int16_t* pcm, std::size_t frames, int channels, int rateHz) {
  Loaded sample{};
  alGenBuffers(1, &sample.buffer);
  // A failed buffer gives handle 0, which no stored sample ever has.
  if (alIsBuffer(sample.buffer) != AL_TRUE) return 0;
  // Any channel count other than 2 is uploaded as mono.
  const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(sample.buffer, format, pcm, static_cast<ALsizei>(frames * channels * sizeof(std::int16_t)),
               rateHz);
  sample.rateHz = rateHz;
  samples_.push_back(sample);
  // The handle is the new size: the first sample is handle 1 at index 0.
  return static_cast<Audio::Sample>(samples_.size());
}

void EffectVoices::play(Audio::Sample sample, int rateHz) {
  // Drops handle 0, handles past the last sample and rates of 0 or less; after release, open_ is
  // false, so nothing plays.
  if (!open_ || sample <= 0 || sample > static_cast<Audio::Sample>(samples_.size()) || rateHz <= 0) return;
  const Loaded& loaded = samples_[sample - 1];
  const int voiceIndex = pickVoice();
  const ALuint voice = voices_[voiceIndex];
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(loaded.buffer));
  // The rate is the playback's own: a sample recorded at 44100 Hz and played at
  // 50000 Hz sounds higher and shorter.
  alSourcef(voice, AL_PITCH, static_cast<float>(rateHz) / static_cast<float>(loaded.rateHz));
  // level_ is set on every play, so a level set before open still reaches the voices.
  alSourcef(voice, AL_GAIN, level_);
  alSourcePlay(voice);
  // Stamps start at 1, so a voice never started keeps 0.
  voiceStarted_[voiceIndex] = ++playbacks_;
}

void EffectVoices::setLevel(float level) {
  level_ = level;
  if (!open_) return;
  for (ALuint voice : voices_) alSourcef(voice, AL_GAIN, level);
}

// A voice that has finished, or else the one started longest ago.
int EffectVoices::pickVoice() const {
  int oldest = 0;
  for (int i = 0; i < kVoices; ++i) {
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[i], AL_SOURCE_STATE, &state);
    // A stopped or never-started voice is taken at once.
    if (state != AL_PLAYING && state != AL_PAUSED) return i;
    // Among busy voices, the lowest stamp (the earliest start) wins.
    if (voiceStarted_[i] < voiceStarted_[oldest]) oldest = i;
  }
  return oldest;
}
