#include "engine/desktop/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <dlfcn.h>
#include <sndfile.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/DataFile.h"
#include "engine/DataFiles.h"
#include "engine/al/EffectVoices.h"
#include "engine/desktop/MusicStream.h"

namespace {

constexpr sf_count_t kMaxSampleFrames = 60 * Audio::kSampleRate;  // a sound effect is never a minute long
constexpr auto kFeedInterval = std::chrono::milliseconds(10);     // well inside one queued chunk (93 ms)
constexpr float kFullVolume = 255.0f;                             // the volume scale's top

// The voices the game plays: its pool of effects and the music, each with room for a
// few more (a library may hold one of its own). Sends feed effects such as reverb,
// which the game never asks for; each voice would carry their state.
constexpr ALCint kMonoVoices = EffectVoices::kVoices + 8;  // the effects: every sample is mono
constexpr ALCint kStereoVoices = 2;                        // the music stream, and a stereo sample's
constexpr ALCint kAuxiliarySends = 0;

constexpr const char* kOpenAlLogLevel = "ALSOFT_LOGLEVEL";  // OpenAL Soft's own switch
constexpr const char* kAlsaLibrary = "libasound.so.2";

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its failures itself unless given a handler. It is loaded under the
// sound library, not linked by the game: found by name, and left alone if absent.
void quietAlsa() {
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetErrorHandler = int (*)(ErrorHandler);
  void* alsa = dlopen(kAlsaLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) return;
  // Kept open: the handler must outlive every use of the library.
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaError);
}

// On a machine without a sound card the libraries under OpenAL say so in about ten
// lines at every start; the game plays in silence either way. A player who set
// OpenAL Soft's log level asked for their logging and gets all of it.
void quietSoundLibraries() {
  if (std::getenv(kOpenAlLogLevel) != nullptr) return;
  setenv(kOpenAlLogLevel, "0", /*overwrite=*/0);
  quietAlsa();
}

// Decodes a whole file into the voices' samples: its handle, or 0 with the reason.
Audio::Sample decodeSample(const std::string& path, EffectVoices& effects, std::string& problem) {
  if (!DataFile::isPlainFile(path)) {
    problem = whyUnreadable(path, "not a regular file");
    return 0;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    problem = whyUnreadable(path, sf_strerror(nullptr));
    return 0;
  }
  const bool usable = (info.channels == 1 || info.channels == 2) && info.samplerate > 0 && info.frames > 0;
  std::vector<std::int16_t> pcm;
  sf_count_t frames = 0;
  if (usable) {
    const sf_count_t wanted = info.frames < kMaxSampleFrames ? info.frames : kMaxSampleFrames;
    pcm.resize(static_cast<std::size_t>(wanted * info.channels));
    frames = sf_readf_short(file, pcm.data(), wanted);
  }
  sf_close(file);
  if (frames <= 0) {
    problem = usable ? "no sound could be read from it" : "neither mono nor stereo, or no sound in it";
    return 0;
  }
  const Audio::Sample sample =
      effects.add(pcm.data(), static_cast<std::size_t>(frames), info.channels, info.samplerate);
  if (sample == 0) problem = "the sound library has no room for it";
  return sample;
}

}  // namespace

struct OpenAlAudio::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;

  EffectVoices effects;

  // Shared with the streaming thread.
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::map<Stream, std::unique_ptr<MusicStream>> streams;
  Stream lastStream = 0;
  float musicLevel = 1.0f;  // the player's level for the music, 0..1
  std::thread feeder;

  ~State() {
    if (feeder.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
      }
      wake.notify_all();
      feeder.join();
    }
    streams.clear();
    if (context != nullptr) {
      effects.release();
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device != nullptr) alcCloseDevice(device);
  }

  void feedStreams() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
      for (auto& entry : streams) entry.second->feed();
      wake.wait_for(lock, kFeedInterval, [this] { return stopping; });
    }
  }
};

std::unique_ptr<OpenAlAudio> OpenAlAudio::open() {
  quietSoundLibraries();
  auto state = std::make_unique<State>();
  state->device = alcOpenDevice(nullptr);
  if (state->device == nullptr) return nullptr;
  const ALCint attributes[] = {ALC_FREQUENCY,
                               kSampleRate,
                               ALC_MONO_SOURCES,
                               kMonoVoices,
                               ALC_STEREO_SOURCES,
                               kStereoVoices,
                               ALC_MAX_AUXILIARY_SENDS,
                               kAuxiliarySends,
                               0};
  state->context = alcCreateContext(state->device, attributes);
  if (state->context == nullptr || alcMakeContextCurrent(state->context) != ALC_TRUE) return nullptr;

  if (!state->effects.open()) return nullptr;
  State* shared = state.get();
  state->feeder = std::thread([shared] { shared->feedStreams(); });
  return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(state)));
}

OpenAlAudio::OpenAlAudio(std::unique_ptr<State> state) : state_(std::move(state)) {}

OpenAlAudio::~OpenAlAudio() = default;

Audio::Sample OpenAlAudio::loadSample(const std::string& path) {
  std::string problem;
  const Sample sample = decodeSample(path, state_->effects, problem);
  if (sample == 0) reportNotLoaded(path, problem);
  return sample;
}

void OpenAlAudio::playSample(Sample sample, int rateHz) { state_->effects.play(sample, rateHz); }

Audio::Stream OpenAlAudio::openStream(const std::string& path) {
  // Decoding the first chunks happens here, before the streaming thread can see it.
  std::unique_ptr<MusicStream> stream = MusicStream::open(path);
  if (!stream) {
    reportNotLoaded(path, whyUnreadable(path, "not music the sound library can play"));
    return 0;
  }
  std::lock_guard<std::mutex> lock(state_->mutex);
  stream->setLevel(state_->musicLevel);
  const Stream handle = ++state_->lastStream;
  state_->streams[handle] = std::move(stream);
  return handle;
}

void OpenAlAudio::playStream(Stream stream, int volume) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  auto found = state_->streams.find(stream);
  if (found == state_->streams.end()) return;
  found->second->start(static_cast<float>(volume) / kFullVolume);
}

void OpenAlAudio::closeStream(Stream stream) {
  std::unique_ptr<MusicStream> closing;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto found = state_->streams.find(stream);
    if (found == state_->streams.end()) return;
    closing = std::move(found->second);
    state_->streams.erase(found);
  }
  // Released outside the lock: the streaming thread no longer knows it.
}

void OpenAlAudio::setLevels(float music, float effects) {
  state_->effects.setLevel(effects);
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->musicLevel = music;
  for (auto& entry : state_->streams) entry.second->setLevel(music);
}
