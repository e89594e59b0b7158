#include "engine/web/BrowserAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <vector>

#include "engine/web/WavFile.h"

// The music glue in web_music.js: the browser decodes the file and loops it.
extern "C" {
int dezudodi_music_open(const char* path);
void dezudodi_music_play(int stream, float gain);
void dezudodi_music_close(int stream);
}

namespace {

constexpr float kFullVolume = 255.0f;  // the volume scale's top

struct LoadedSample {
  ALuint buffer;
  int rateHz;
};

}  // namespace

struct BrowserAudio::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<LoadedSample> samples;  // index = handle - 1
  ALuint voices[kVoices] = {};
  std::uint64_t voiceStarted[kVoices] = {};  // when each voice was last started, in playbacks
  std::uint64_t playbacks = 0;

  ~State() {
    if (context != nullptr) {
      alDeleteSources(kVoices, voices);
      for (const LoadedSample& sample : samples) alDeleteBuffers(1, &sample.buffer);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device != nullptr) alcCloseDevice(device);
  }

  // A voice that has finished, or else the one started longest ago.
  int pickVoice() const {
    int oldest = 0;
    for (int i = 0; i < kVoices; ++i) {
      ALint state = AL_STOPPED;
      alGetSourcei(voices[i], AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING && state != AL_PAUSED) return i;
      if (voiceStarted[i] < voiceStarted[oldest]) oldest = i;
    }
    return oldest;
  }
};

std::unique_ptr<BrowserAudio> BrowserAudio::open() {
  auto state = std::make_unique<State>();
  state->device = alcOpenDevice(nullptr);
  if (state->device == nullptr) return nullptr;
  state->context = alcCreateContext(state->device, nullptr);
  if (state->context == nullptr || alcMakeContextCurrent(state->context) != ALC_TRUE) return nullptr;
  alGetError();
  alGenSources(kVoices, state->voices);
  if (alGetError() != AL_NO_ERROR) {
    for (ALuint& voice : state->voices) voice = 0;
    return nullptr;
  }
  for (ALuint voice : state->voices) {
    // Effects are not placed in space.
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice, AL_POSITION, 0, 0, 0);
  }
  return std::unique_ptr<BrowserAudio>(new BrowserAudio(std::move(state)));
}

BrowserAudio::BrowserAudio(std::unique_ptr<State> state) : state_(std::move(state)) {}

BrowserAudio::~BrowserAudio() = default;

Audio::Sample BrowserAudio::loadSample(const std::string& path) {
  WavFile wav;
  if (!wav.load(path)) return 0;
  LoadedSample sample{};
  alGenBuffers(1, &sample.buffer);
  if (alIsBuffer(sample.buffer) != AL_TRUE) return 0;
  const ALenum format = wav.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(sample.buffer, format, wav.samples().data(),
               static_cast<ALsizei>(wav.samples().size() * sizeof(std::int16_t)), wav.rateHz());
  sample.rateHz = wav.rateHz();
  state_->samples.push_back(sample);
  return static_cast<Sample>(state_->samples.size());
}

void BrowserAudio::playSample(Sample sample, int rateHz) {
  if (sample <= 0 || sample > static_cast<Sample>(state_->samples.size()) || rateHz <= 0) return;
  const LoadedSample& loaded = state_->samples[sample - 1];
  const int voiceIndex = state_->pickVoice();
  const ALuint voice = state_->voices[voiceIndex];
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(loaded.buffer));
  // The rate is the playback's own: a sample recorded at 44100 Hz and played at
  // 50000 Hz sounds higher and shorter.
  alSourcef(voice, AL_PITCH, static_cast<float>(rateHz) / static_cast<float>(loaded.rateHz));
  alSourcePlay(voice);
  state_->voiceStarted[voiceIndex] = ++state_->playbacks;
}

Audio::Stream BrowserAudio::openStream(const std::string& path) { return dezudodi_music_open(path.c_str()); }

void BrowserAudio::playStream(Stream stream, int volume) {
  if (stream > 0) dezudodi_music_play(stream, static_cast<float>(volume) / kFullVolume);
}

void BrowserAudio::closeStream(Stream stream) {
  if (stream > 0) dezudodi_music_close(stream);
}
