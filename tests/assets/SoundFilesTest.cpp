#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DataPaths.h"
#include "engine/DataFiles.h"

namespace {

struct Decoded {
  bool ok = false;
  SF_INFO info{};
  std::vector<float> samples;  // first channel
  double seconds() const { return static_cast<double>(samples.size()) / info.samplerate; }
};

Decoded decode(const std::string& path) {
  Decoded d;
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &d.info);
  if (!file) return d;
  // Read to the end rather than trusting the frame count: for an MP3 without a
  // length header the count is only an estimate.
  std::vector<float> frames(4096 * static_cast<size_t>(d.info.channels));
  sf_count_t got;
  while ((got = sf_readf_float(file, frames.data(), 4096)) > 0) {
    for (sf_count_t i = 0; i < got; i++)
      d.samples.push_back(frames[static_cast<size_t>(i) * d.info.channels]);
  }
  sf_close(file);
  d.ok = !d.samples.empty();
  return d;
}

double rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; i++) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / std::max<size_t>(1, to - from));
}

double peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

// Zero crossings per second: a rough pitch for a plain tone.
double crossingsPerSecond(const std::vector<float>& s, size_t from, size_t to, int rate) {
  int crossings = 0;
  for (size_t i = from + 1; i < to; i++) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return crossings * static_cast<double>(rate) / (to - from);
}

struct SampleCase {
  int id;
  double minSeconds, maxSeconds;
};

const SampleCase kSamples[] = {
    {sound::kGunshot1, 0.2, 0.6},  {sound::kGunshot2, 0.2, 0.6}, {sound::kApplause, 1.5, 2.6},
    {sound::kApplause2, 2.0, 4.0}, {sound::kGameOver, 0.8, 2.5}, {sound::kDeath, 0.3, 1.2},
    {sound::kBlip, 0.03, 0.15},    {sound::kBlipUp, 0.08, 0.3},
};

TEST(SoundFiles, EverySampleIsSixteenBitMonoAtTheGameRateWithItsLengthAndAudible) {
  for (const SampleCase& c : kSamples) {
    SCOPED_TRACE(kSoundFiles[c.id]);
    Decoded d = decode(dataPath(kSoundFiles[c.id]));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(d.info.channels, 1);
    EXPECT_EQ(d.info.samplerate, 44100);
    EXPECT_GE(d.seconds(), c.minSeconds);
    EXPECT_LE(d.seconds(), c.maxSeconds);
    EXPECT_GT(peak(d.samples), 0.25);
    EXPECT_LT(std::fabs(d.samples.back()), 0.01f) << "ends at rest, no click when it stops";
  }
}

TEST(SoundFiles, SamplesHaveTheirCharacter) {
  Decoded shot = decode(dataPath(kSoundFiles[sound::kGunshot1]));
  ASSERT_TRUE(shot.ok);
  size_t attack = 44100 / 20;
  EXPECT_GT(rms(shot.samples, 0, attack), 3 * rms(shot.samples, attack, shot.samples.size()))
      << "a gunshot spends its energy at once";

  Decoded small = decode(dataPath(kSoundFiles[sound::kApplause]));
  Decoded big = decode(dataPath(kSoundFiles[sound::kApplause2]));
  ASSERT_TRUE(small.ok && big.ok);
  EXPECT_GT(big.seconds(), small.seconds());
  EXPECT_GT(rms(big.samples, 0, big.samples.size()), rms(small.samples, 0, small.samples.size()));

  Decoded up = decode(dataPath(kSoundFiles[sound::kBlipUp]));
  ASSERT_TRUE(up.ok);
  size_t half = up.samples.size() / 2;
  EXPECT_GT(crossingsPerSecond(up.samples, half, up.samples.size(), 44100),
            1.2 * crossingsPerSecond(up.samples, 0, half, 44100))
      << "blip_up rises";
}

TEST(MusicFiles, EachTrackDecodesRunsAMinuteAndLoopsWithoutGapOrClick) {
  for (const char* track : {kGameMusic, kMenuMusic}) {
    SCOPED_TRACE(track);
    Decoded d = decode(dataPath(track));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_MPEG);
    EXPECT_EQ(d.info.samplerate, 44100);
    EXPECT_GE(d.seconds(), 60.0);
    const std::vector<float>& s = d.samples;
    ASSERT_GT(s.size(), 44100u);
    double overall = rms(s, 0, s.size());
    EXPECT_GT(overall, 0.05) << "audible";

    // A gap (encoder delay or padding left in, or a fade) shows as quiet at the
    // ends; the decoder trims both through lame's gapless header.
    size_t edge = 512;
    EXPECT_GT(rms(s, 0, edge), 0.2 * overall) << "quiet start";
    EXPECT_GT(rms(s, s.size() - edge, s.size()), 0.2 * overall) << "quiet end";

    // A click is a step from the last sample to the first that the music itself
    // hardly ever makes.
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); i++) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    float rareStep = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(s.front() - s.back()), rareStep);
  }
}

}  // namespace
