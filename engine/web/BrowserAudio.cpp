#include "engine/web/BrowserAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <vector>

#include "engine/al/EffectVoices.h"
#include "engine/web/WavFile.h"

// The music glue in web_music.js: the browser decodes the file and loops it.
extern "C" {
int dezudodi_music_open(const char* path);
void dezudodi_music_play(int stream, float gain);
void dezudodi_music_close(int stream);
void dezudodi_music_level(float level);
}

namespace {

constexpr float kFullVolume = 255.0f;  // the volume scale's top

}  // namespace

struct BrowserAudio::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  EffectVoices effects;
  // The effects by the game's handle (its place here, from 1): each file comes with
  // the page's background fetch (web_files.js) and is read when first played after.
  struct Effect {
    std::string path;
    Sample voices = 0;  // EffectVoices' handle once read
  };
  std::vector<Effect> samples;

  Sample voicesFor(Sample sample) {
    if (sample <= 0 || sample > static_cast<Sample>(samples.size())) return 0;
    Effect& effect = samples[static_cast<std::size_t>(sample) - 1];
    if (effect.voices == 0) effect.voices = read(effect.path);
    return effect.voices;
  }

  Sample read(const std::string& path) {
    WavFile wav;
    if (!wav.load(path)) return 0;
    const std::size_t frames = wav.samples().size() / static_cast<std::size_t>(wav.channels());
    return effects.add(wav.samples().data(), frames, wav.channels(), wav.rateHz());
  }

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

// The menu's first frame waits for no sound: an effect is only named here, and read
// when first played once its file has come; until then it plays nothing. Each new
// session's Engine names the same effects again and gets the same handles.
Audio::Sample BrowserAudio::loadSample(const std::string& path) {
  std::vector<State::Effect>& samples = state_->samples;
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (samples[i].path == path) return static_cast<Sample>(i + 1);
  samples.push_back({path, 0});
  return static_cast<Sample>(samples.size());
}

void BrowserAudio::playSample(Sample sample, int rateHz) {
  const Sample voices = state_->voicesFor(sample);
  if (voices != 0) state_->effects.play(voices, rateHz);
}

Audio::Stream BrowserAudio::openStream(const std::string& path) { return dezudodi_music_open(path.c_str()); }

void BrowserAudio::playStream(Stream stream, int volume) {
  if (stream > 0) dezudodi_music_play(stream, static_cast<float>(volume) / kFullVolume);
}

void BrowserAudio::closeStream(Stream stream) {
  if (stream > 0) dezudodi_music_close(stream);
}

void BrowserAudio::setLevels(float music, float effects) {
  state_->effects.setLevel(effects);
  dezudodi_music_level(music);
}
