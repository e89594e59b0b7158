#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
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

// Energy per frequency band: the power spectrum of Hann-windowed blocks of 4096
// samples (10.8 Hz a bin), summed over the whole sound.
struct Bands {
  double low = 0;     // below 150 Hz: kick and bass fundamentals
  double lowMid = 0;  // 150-300 Hz
  double mid = 0;     // 300-2000 Hz: where a melody sits
  double high = 0;    // above 2000 Hz: brightness
  double total() const { return low + lowMid + mid + high; }
};

void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; i++) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const double angle = -2 * M_PI / length;
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += length) {
      std::complex<double> w(1);
      for (size_t j = 0; j < length / 2; j++, w *= step) {
        const std::complex<double> u = a[i + j], v = a[i + j + length / 2] * w;
        a[i + j] = u + v;
        a[i + j + length / 2] = u - v;
      }
    }
  }
}

Bands bandEnergy(const std::vector<float>& s, int rate) {
  constexpr size_t kBlock = 4096;
  Bands bands;
  std::vector<std::complex<double>> block(kBlock);
  for (size_t at = 0; at + kBlock <= s.size(); at += kBlock) {
    for (size_t i = 0; i < kBlock; i++) block[i] = s[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / kBlock));
    fft(block);
    for (size_t k = 1; k < kBlock / 2; k++) {
      const double hz = static_cast<double>(k) * rate / kBlock, energy = std::norm(block[k]);
      if (hz < 150)
        bands.low += energy;
      else if (hz < 300)
        bands.lowMid += energy;
      else if (hz < 2000)
        bands.mid += energy;
      else
        bands.high += energy;
    }
  }
  return bands;
}

double decibels(double ratio) {
  return 10 * std::log10(ratio);
}

// The mix a player hears on any speaker: the tune in the middle band, some
// brightness, a bass that does not swamp the rest. Before these targets the
// tracks had 87 % of their energy below 150 Hz, 6-10 % in 300-2000 Hz (12 and
// 9 dB under the lows) and 0.2-1.2 % above 2 kHz.
constexpr double kMaxLowShare = 0.55;      // of all energy, below 150 Hz
constexpr double kMinMidShare = 0.25;      // in 300-2000 Hz
constexpr double kMinHighShare = 0.025;    // above 2 kHz
constexpr double kMinMidOverLowDb = -3.0;  // the middle band against the lows

TEST(MusicFiles, EachTrackCarriesItsTuneInTheMiddleBandWithBrightnessAndATameBass) {
  for (const char* track : {kGameMusic, kMenuMusic}) {
    SCOPED_TRACE(track);
    Decoded d = decode(dataPath(track));
    ASSERT_TRUE(d.ok);
    const Bands b = bandEnergy(d.samples, d.info.samplerate);
    EXPECT_LE(b.low / b.total(), kMaxLowShare);
    EXPECT_GE(b.mid / b.total(), kMinMidShare);
    EXPECT_GE(b.high / b.total(), kMinHighShare);
    EXPECT_GE(decibels(b.mid / b.low), kMinMidOverLowDb);
  }
}

// Held fire plays a gunshot every 0.1 s at full volume over the music at
// 192/255: in the band where the tune sits the music must still carry more
// energy than the gunfire, so the tune is heard through it. The shot's punch,
// its energy below 2 kHz spent at once, is the samples' own test above.
constexpr double kShotsPerSecond = 10.0;
constexpr double kMusicGain = 192.0 / 255.0;
constexpr double kMinTuneOverGunfireDb = 3.0;

TEST(MusicFiles, UnderHeldFireTheTuneStaysAboveTheGunshots) {
  Decoded shot = decode(dataPath(kSoundFiles[sound::kGunshot1]));
  ASSERT_TRUE(shot.ok);
  std::vector<float> padded = shot.samples;
  padded.resize(std::max<size_t>(padded.size(), 4096) + 4096, 0.0f);    // a whole block, the tail included
  const double shotMid = bandEnergy(padded, shot.info.samplerate).mid;  // per shot
  for (const char* track : {kGameMusic, kMenuMusic}) {
    SCOPED_TRACE(track);
    Decoded d = decode(dataPath(track));
    ASSERT_TRUE(d.ok);
    const double musicMidPerSecond =
        bandEnergy(d.samples, d.info.samplerate).mid * kMusicGain * kMusicGain / d.seconds();
    EXPECT_GE(decibels(musicMidPerSecond / (shotMid * kShotsPerSecond)), kMinTuneOverGunfireDb);
  }
}

}  // namespace
