// The real sound layer, heard: OpenAL Soft writes its mono mix to a WAV file
// instead of a sound card, and the tests read the tones back out of that file.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/desktop/OpenAlAudio.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

const std::string& scratchDir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/dezudodi-sound-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return dir;
}

std::string scratchPath(const std::string& name) {
  return scratchDir() + "/" + name;
}

std::string mixPath() {
  return scratchPath("mix.wav");
}

// Points OpenAL Soft at its file-writing back end before anything opens a device.
class WaveOutput : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("DEZUDODI_NO_SOUND_DEVICE") != nullptr) return;  // the run that has no device
    const std::string conf = scratchPath("alsoft.conf");
    std::FILE* file = std::fopen(conf.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\nfrequency=%d\n", kRate);
    std::fprintf(file, "[wave]\nfile=%s\n", mixPath().c_str());
    std::fclose(file);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir(), ignored);
  }
};
const auto* const kWaveOutput = ::testing::AddGlobalTestEnvironment(new WaveOutput);

// A sine tone written through libsndfile in the given format.
bool writeTone(const std::string& path, int format, double hz, int frames, double amplitude) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    samples[i] = static_cast<float>(amplitude * std::sin(2 * kPi * hz * i / kRate));
  const bool written = sf_writef_float(file, samples.data(), frames) == frames;
  return sf_close(file) == 0 && written;
}

std::vector<float> readMix() {
  SF_INFO info{};
  SNDFILE* file = sf_open(mixPath().c_str(), SFM_READ, &info);
  if (file == nullptr || info.channels != 1) return {};
  std::vector<float> samples(static_cast<std::size_t>(info.frames));
  samples.resize(static_cast<std::size_t>(sf_readf_float(file, samples.data(), info.frames)));
  sf_close(file);
  return samples;
}

// A stretch of the mix where something sounds, in 10 ms windows.
struct Sounding {
  std::size_t begin;  // first sample
  std::size_t end;    // one past the last
  double seconds() const { return static_cast<double>(end - begin) / kRate; }
};

constexpr std::size_t kWindow = kRate / 100;

double rms(const std::vector<float>& mix, std::size_t begin, std::size_t end) {
  double sum = 0;
  for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(mix[i]) * mix[i];
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0;
}

std::vector<Sounding> soundingStretches(const std::vector<float>& mix, double threshold = 0.02) {
  std::vector<Sounding> stretches;
  bool inside = false;
  for (std::size_t start = 0; start + kWindow <= mix.size(); start += kWindow) {
    const bool loud = rms(mix, start, start + kWindow) > threshold;
    if (loud && !inside) stretches.push_back({start, start + kWindow});
    if (loud) stretches.back().end = start + kWindow;
    inside = loud;
  }
  return stretches;
}

// The tone's frequency from its zero crossings, away from the stretch's edges.
double frequency(const std::vector<float>& mix, const Sounding& stretch) {
  const std::size_t begin = stretch.begin + 2 * kWindow;
  const std::size_t end = stretch.end - 2 * kWindow;
  if (end <= begin + kWindow) return 0;
  int crossings = 0;
  for (std::size_t i = begin + 1; i < end; ++i)
    if ((mix[i - 1] < 0) != (mix[i] < 0)) ++crossings;
  return crossings / 2.0 / (static_cast<double>(end - begin) / kRate);
}

void wait(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class SoundMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DEZUDODI_NO_SOUND_DEVICE") != nullptr) GTEST_SKIP() << "this run has no sound device";
    audio = OpenAlAudio::open();
    ASSERT_NE(audio, nullptr) << "OpenAL Soft's wave back end did not open";
  }
  // Closing the device finishes the mix file.
  std::vector<float> finish() {
    audio.reset();
    return readMix();
  }
  std::unique_ptr<OpenAlAudio> audio;
};

TEST_F(SoundMixTest, SampleSoundsAndItsRateMovesItsPitch) {
  const std::string tone = scratchPath("tone.wav");
  ASSERT_TRUE(writeTone(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1000, kRate * 4 / 10, 0.5));
  const Audio::Sample sample = audio->loadSample(tone);
  ASSERT_NE(sample, 0);

  audio->playSample(sample, 44100);
  wait(0.7);
  audio->playSample(sample, 66150);  // half as high again, and shorter by as much
  wait(0.6);
  const std::vector<float> mix = finish();

  const std::vector<Sounding> heard = soundingStretches(mix);
  ASSERT_EQ(heard.size(), 2u) << "mix of " << mix.size() << " samples";
  EXPECT_NEAR(frequency(mix, heard[0]), 1000, 25);
  EXPECT_NEAR(frequency(mix, heard[1]), 1500, 40);
  EXPECT_NEAR(heard[0].seconds(), 0.4, 0.03);
  EXPECT_NEAR(heard[1].seconds(), 0.4 / 1.5, 0.03);
}

TEST_F(SoundMixTest, MusicLoopsWithoutAGapAtItsVolumeUntilClosed) {
  // 0.2 s holding exactly 98 periods of 490 Hz, so a gapless loop is one steady tone.
  const std::string track = scratchPath("loop.wav");
  ASSERT_TRUE(writeTone(track, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 490, kRate / 5, 0.5));
  const Audio::Stream stream = audio->openStream(track);
  ASSERT_NE(stream, 0);
  audio->playStream(stream, 192);
  wait(1.3);
  audio->closeStream(stream);
  wait(0.3);
  const std::vector<float> mix = finish();

  const std::vector<Sounding> heard = soundingStretches(mix);
  ASSERT_EQ(heard.size(), 1u) << "the loop broke into pieces";
  EXPECT_GT(heard[0].seconds(), 1.1);
  EXPECT_LT(heard[0].seconds(), 1.5);  // and it stopped when closed
  EXPECT_NEAR(frequency(mix, heard[0]), 490, 10);
  // No dip anywhere: every 10 ms of the stretch is near the tone's level at 192 of 255.
  const double expected = 0.5 * 192 / 255 / std::sqrt(2.0);
  for (std::size_t start = heard[0].begin + kWindow; start + 2 * kWindow <= heard[0].end; start += kWindow) {
    SCOPED_TRACE(static_cast<double>(start) / kRate);
    ASSERT_NEAR(rms(mix, start, start + kWindow), expected, expected * 0.1);
  }
}

TEST_F(SoundMixTest, Mp3MusicStreams) {
  const std::string track = scratchPath("track.mp3");
  if (!writeTone(track, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 700, kRate, 0.5))
    GTEST_SKIP() << "this libsndfile cannot write MP3";
  const Audio::Stream stream = audio->openStream(track);
  ASSERT_NE(stream, 0);
  audio->playStream(stream, 255);
  wait(0.8);
  audio->closeStream(stream);
  const std::vector<float> mix = finish();

  const std::vector<Sounding> heard = soundingStretches(mix);
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(frequency(mix, heard[0]), 700, 15);
}

TEST_F(SoundMixTest, MissingOrBrokenFilesAreSilentAndUnreported) {
  const std::string garbage = scratchPath("garbage.wav");
  std::FILE* file = std::fopen(garbage.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("RIFF, but not really a sound", file);
  std::fclose(file);

  testing::internal::CaptureStdout();
  for (const std::string& path : {scratchPath("absent.wav"), garbage}) {
    EXPECT_EQ(audio->loadSample(path), 0) << path;
    EXPECT_EQ(audio->openStream(path), 0) << path;
  }
  // Handles that name nothing do nothing.
  audio->playSample(0, 44100);
  audio->playSample(99, 44100);
  audio->playStream(0, 192);
  audio->closeStream(7);
  const std::vector<float> mix = finish();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(soundingStretches(mix).empty());
}

TEST_F(SoundMixTest, MoreEffectsThanVoicesTakeOverTheOldestVoice) {
  const std::string hum = scratchPath("hum.wav");
  const std::string hush = scratchPath("hush.wav");
  const std::string beep = scratchPath("beep.wav");
  ASSERT_TRUE(writeTone(hum, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 300, kRate, 0.3));
  ASSERT_TRUE(writeTone(hush, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 300, kRate, 0.0));
  ASSERT_TRUE(writeTone(beep, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2000, kRate / 2, 0.3));
  const Audio::Sample first = audio->loadSample(hum);
  const Audio::Sample silent = audio->loadSample(hush);
  const Audio::Sample newcomer = audio->loadSample(beep);
  ASSERT_NE(first, 0);
  ASSERT_NE(silent, 0);
  ASSERT_NE(newcomer, 0);

  // A one-second hum, then every other voice busy with silence, then one more sound.
  audio->playSample(first, 44100);
  wait(0.3);
  for (int i = 1; i < OpenAlAudio::kVoices; ++i) audio->playSample(silent, 44100);
  audio->playSample(newcomer, 44100);
  wait(1.0);
  const std::vector<float> mix = finish();

  // The newcomer took the hum's voice: about 0.3 s of hum straight into 0.5 s of beep,
  // where a hum left alone would have sounded a full second. The beep's half second is
  // fixed by its file, so the split is measured back from the end: how late the busy
  // machine let the second play happen moves only where the hum stops.
  const std::vector<Sounding> heard = soundingStretches(mix);
  ASSERT_EQ(heard.size(), 1u);
  ASSERT_GT(heard[0].seconds(), 0.75);
  EXPECT_LT(heard[0].seconds(), 0.95);
  const auto back = [&](double seconds) { return heard[0].end - static_cast<std::size_t>(seconds * kRate); };
  EXPECT_NEAR(frequency(mix, {heard[0].begin, back(0.55)}), 300, 15);
  EXPECT_NEAR(frequency(mix, {back(0.45), heard[0].end}), 2000, 40);
}

// Run with no usable output at all: the game must fall back to silence quietly.
TEST(NoSoundDevice, OpeningGivesNothingAndSaysNothing) {
  if (std::getenv("DEZUDODI_NO_SOUND_DEVICE") == nullptr) GTEST_SKIP() << "run with a device";
  testing::internal::CaptureStdout();
  EXPECT_EQ(OpenAlAudio::open(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
