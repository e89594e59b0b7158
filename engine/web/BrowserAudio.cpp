#include "engine/web/BrowserAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/al/EffectVoices.h"
#include "engine/web/WavFile.h"

// The music glue in web_music.js: the browser decodes the file and loops it.
extern "C" {
int dezudodi_music_open(const char* path);
void dezudodi_music_play(int stream, float gain);
void dezudodi_music_close(int stream);
}

namespace {

constexpr float kFullVolume = 255.0f;  // the volume scale's top

}  // namespace

struct BrowserAudio::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  EffectVoices effects;

  ~State() {
    if (context != nullptr) {
      effects.release();
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device != nullptr) alcCloseDevice(device);
  }
};

std::unique_ptr<BrowserAudio> BrowserAudio::open() {
  auto state = std::make_unique<State>();
  state->device = alcOpenDevice(nullptr);
  if (state->device == nullptr) return nullptr;
  state->context = alcCreateContext(state->device, nullptr);
  if (state->context == nullptr || alcMakeContextCurrent(state->context) != ALC_TRUE) return nullptr;
  if (!state->effects.open()) return nullptr;
  return std::unique_ptr<BrowserAudio>(new BrowserAudio(std::move(state)));
}

BrowserAudio::BrowserAudio(std::unique_ptr<State> state) : state_(std::move(state)) {}

BrowserAudio::~BrowserAudio() = default;

Audio::Sample BrowserAudio::loadSample(const std::string& path) {
  WavFile wav;
  if (!wav.load(path)) return 0;
  const std::size_t frames = wav.samples().size() / static_cast<std::size_t>(wav.channels());
  return state_->effects.add(wav.samples().data(), frames, wav.channels(), wav.rateHz());
}

void BrowserAudio::playSample(Sample sample, int rateHz) { state_->effects.play(sample, rateHz); }

Audio::Stream BrowserAudio::openStream(const std::string& path) { return dezudodi_music_open(path.c_str()); }

void BrowserAudio::playStream(Stream stream, int volume) {
  if (stream > 0) dezudodi_music_play(stream, static_cast<float>(volume) / kFullVolume);
}

void BrowserAudio::closeStream(Stream stream) {
  if (stream > 0) dezudodi_music_close(stream);
}
