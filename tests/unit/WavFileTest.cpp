/*
 * Builds RIFF WAVE files byte by byte in memory and checks what WavFile's parse accepts and
 * refuses. The files are built from the inside out: integers are written little-endian, each chunk
 * body gets its name, length and pad byte, and the RIFF header wraps the chunks in the order
 * given. Mono and stereo 16-bit PCM parse, with unknown chunks skipped. Other sample sizes and
 * encodings, six channels, data before its format, missing data and a truncated data chunk are
 * refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/web/WavFile.h"

namespace {

void putLe(std::vector<unsigned char>& bytes, std::uint32_t value, int count) {
  // Lowest byte first: 0x1234 with count 2 gives 0x34 then 0x12, and bytes above count are
  // dropped.
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putChunk(std::vector<unsigned char>& bytes, const std::string& name, const std::vector<unsigned char>& body) {
  bytes.insert(bytes.end(), name.begin(), name.end());
  putLe(bytes, static_cast<std::uint32_t>(body.size()), 4);
  bytes.insert(bytes.end(), body.begin(), body.end());
  // RIFF chunks start on even offsets, so an odd body gets a zero pad byte that its stated length
  // does not count.
  if (body.size() % 2 != 0) bytes.push_back(0);
}

std::vector<unsigned char> format(int channels, int rateHz, int bits, int encoding = 1) {
  std::vector<unsigned char> body;
  putLe(body, encoding, 2);
  putLe(body, channels, 2);
  putLe(body, rateHz, 4);
  // Byte rate and block align follow from the other fields: 44100 Hz mono 16-bit gives 88200 and
  // 2.
  putLe(body, rateHz * channels * bits / 8, 4);
  putLe(body, channels * bits / 8, 2);
  putLe(body, bits, 2);
  return body;
}

// A RIFF wave file: the chunks given, in order.
std::vector<unsigned char> riff(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& chunks) {
  std::vector<unsigned char> inner;
  for (const auto& chunk : chunks) putChunk(inner, chunk.first, chunk.second);
  std::vector<unsigned char> bytes = {'R', 'I', 'F', 'F'};
  // The RIFF size counts the "WAVE" tag and the chunks but not its own first 8 bytes.
  putLe(bytes, static_cast<std::uint32_t>(inner.size() + 4), 4);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E'});
  bytes.insert(bytes.end(), inner.begin(), inner.end());
  return bytes;
}

const std::vector<unsigned char> kThreeSamples = {0x01, 0x00, 0xff, 0x7f, 0x00, 0x80};  // 1, 32767, -32768

}  // namespace

TEST(WavFileTest, ReadsSixteenBitPcmPastChunksItDoesNotKnow) {
  WavFile wav;
  const std::vector<unsigned char> odd = {1, 2, 3};  // padded to an even length
  // The three-byte LIST chunk is padded to four, so data is found only if the parser skips the pad
  // as well.
  ASSERT_TRUE(wav.parse(riff({{"fmt ", format(1, 44100, 16)}, {"LIST", odd}, {"data", kThreeSamples}})));
  EXPECT_EQ(wav.channels(), 1);
  EXPECT_EQ(wav.rateHz(), 44100);
  EXPECT_EQ(wav.samples(), (std::vector<std::int16_t>{1, 32767, -32768}));

  ASSERT_TRUE(wav.parse(riff({{"fmt ", format(2, 22050, 16)}, {"data", {0, 0, 1, 0}}})));
  EXPECT_EQ(wav.channels(), 2);
  // Four bytes of stereo 16-bit are one frame, and samples() counts each channel's value, giving
  // 2.
  EXPECT_EQ(wav.samples().size(), 2u);
}

TEST(WavFileTest, RefusesWhatItCannotPlayAndKeepsNothing) {
  std::vector<unsigned char> truncated = riff({{"fmt ", format(1, 44100, 16)}, {"data", kThreeSamples}});
  truncated.resize(truncated.size() - 2);  // the data chunk claims more than is there
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"not RIFF", std::vector<unsigned char>(64, 'x')},
      {"8-bit", riff({{"fmt ", format(1, 44100, 8)}, {"data", kThreeSamples}})},
      {"not PCM", riff({{"fmt ", format(1, 44100, 16, 3)}, {"data", kThreeSamples}})},
      {"six channels", riff({{"fmt ", format(6, 44100, 16)}, {"data", kThreeSamples}})},
      {"data before its format", riff({{"data", kThreeSamples}, {"fmt ", format(1, 44100, 16)}})},
      {"no data", riff({{"fmt ", format(1, 44100, 16)}})},
      {"truncated", truncated},
  };
  for (const auto& c : cases) {
    WavFile wav;
    // Each case first parses a good file, so a refusal is also shown to drop the samples and
    // channel count it held.
    ASSERT_TRUE(wav.parse(riff({{"fmt ", format(1, 44100, 16)}, {"data", kThreeSamples}})));
    EXPECT_FALSE(wav.parse(c.bytes)) << c.what;
    EXPECT_TRUE(wav.samples().empty()) << c.what;
    // After a refusal the channel count is 0, not the 1 of the file before.
    EXPECT_EQ(wav.channels(), 0) << c.what;
  }
}
