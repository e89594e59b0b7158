#include "replay/Replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Keys.h"

namespace {

// Reads the text of one line piece by piece; every reader fails rather than guess.
// It holds a reference: the line must outlive it.
class LineReader {
 public:
  explicit LineReader(const std::string& line) : line_(line) {}

  bool atEnd() const { return pos_ >= line_.size(); }
  bool take(char c) {
    if (atEnd() || line_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool takeWord(const char* word) {
    const std::size_t n = std::strlen(word);
    if (line_.compare(pos_, n, word) != 0) return false;
    pos_ += n;
    return true;
  }
  // A decimal number within [low, high]; a minus sign only when low is negative.
  bool number(long long low, long long high, long long& value) {
    const bool negative = low < 0 && take('-');
    if (atEnd() || line_[pos_] < '0' || line_[pos_] > '9') return false;
    long long magnitude = 0;
    while (!atEnd() && line_[pos_] >= '0' && line_[pos_] <= '9') {
      magnitude = magnitude * 10 + (line_[pos_] - '0');
      if (magnitude > 1LL << 40) return false;  // far beyond any bound used here
      ++pos_;
    }
    value = negative ? -magnitude : magnitude;
    return value >= low && value <= high;
  }
  // Exactly 16 hex digits.
  bool hex64(std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 16; ++i) {
      if (atEnd()) return false;
      const int digit = hexDigit(line_[pos_++]);
      if (digit < 0) return false;
      value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
  }
  std::string rest() const { return line_.substr(pos_); }

  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

 private:
  const std::string& line_;
  std::size_t pos_ = 0;
};

constexpr long long kMinDelta = -2147483648LL;
constexpr long long kMaxDelta = 2147483647LL;
// The pointer as the Engine can hold it from a motion event: x = px / 2, y = 240 - py / 2
// with px and py 16-bit window pixels.
constexpr long long kMaxPointerX = 32767;
constexpr long long kMinPointerY = 240 - 32767;
constexpr long long kMaxPointerY = 240;

// A comma-separated list of clock differences, or "." for none.
bool parseReadings(LineReader& in, std::vector<std::int32_t>& readings) {
  if (in.take('.')) return true;
  do {
    long long delta = 0;
    if (!in.number(kMinDelta, kMaxDelta, delta)) return false;
    readings.push_back(static_cast<std::int32_t>(delta));
  } while (in.take(','));
  return true;
}

InputEvent makeEvent(int type) {
  InputEvent event;
  event.type = type;
  return event;
}

// One input token: k<key>+/-, b<button>+/-, m<x>,<y> or q.
bool parseToken(LineReader& in, std::vector<InputEvent>& events) {
  long long a = 0;
  long long b = 0;
  if (in.take('k')) {
    if (!in.number(0, key::kCount - 1, a)) return false;
    InputEvent event = makeEvent(0);
    if (in.take('+'))
      event.type = InputEvent::kKeyDown;
    else if (in.take('-'))
      event.type = InputEvent::kKeyUp;
    else
      return false;
    event.key = static_cast<int>(a);
    events.push_back(event);
    return true;
  }
  if (in.take('b')) {
    if (!in.number(0, button::kCount - 1, a)) return false;
    InputEvent event = makeEvent(0);
    if (in.take('+'))
      event.type = InputEvent::kButtonDown;
    else if (in.take('-'))
      event.type = InputEvent::kButtonUp;
    else
      return false;
    event.button = static_cast<int>(a);
    events.push_back(event);
    return true;
  }
  if (in.take('m')) {
    if (!in.number(0, kMaxPointerX, a) || !in.take(',') || !in.number(kMinPointerY, kMaxPointerY, b))
      return false;
    // The window pixel the Engine turns back into exactly this pointer.
    InputEvent event = makeEvent(InputEvent::kMouseMotion);
    event.x = static_cast<std::uint16_t>(Engine::windowX(static_cast<int>(a)));
    event.y = static_cast<std::uint16_t>(Engine::windowY(static_cast<int>(b)));
    events.push_back(event);
    return true;
  }
  if (in.take('q')) {
    events.push_back(makeEvent(InputEvent::kQuit));
    return true;
  }
  return false;
}

bool parseFrameLine(const std::string& line, Replay& out) {
  LineReader in(line);
  Replay::Frame frame;
  frame.firstReading = static_cast<std::uint32_t>(out.readings.size());
  frame.firstEvent = static_cast<std::uint32_t>(out.events.size());
  if (!parseReadings(in, out.readings)) return false;
  while (!in.atEnd()) {
    if (!in.take(' ') || !parseToken(in, out.events)) return false;
  }
  frame.readingCount = static_cast<std::uint32_t>(out.readings.size()) - frame.firstReading;
  frame.eventCount = static_cast<std::uint32_t>(out.events.size()) - frame.firstEvent;
  out.frames.push_back(frame);
  out.frameCount += 1;
  return true;
}

bool parseRepeatLine(const std::string& line, Replay& out) {
  LineReader in(line);
  long long count = 0;
  if (!in.take('*') || !in.number(1, static_cast<long long>(Replay::kMaxFrames), count) || !in.atEnd())
    return false;
  if (out.frames.empty()) return false;
  Replay::Frame frame = out.frames.back();
  frame.firstEvent = static_cast<std::uint32_t>(out.events.size());
  frame.eventCount = 0;
  frame.repeat = static_cast<std::uint32_t>(count);
  out.frames.push_back(frame);
  out.frameCount += static_cast<std::uint64_t>(count);
  return true;
}

bool parseEndLine(const std::string& line, Replay& out) {
  LineReader in(line);
  long long frames = 0;
  if (!in.takeWord("end ")) return false;
  out.endFirstReading = static_cast<std::uint32_t>(out.readings.size());
  if (!parseReadings(in, out.readings)) return false;
  out.endReadingCount = static_cast<std::uint32_t>(out.readings.size()) - out.endFirstReading;
  if (!in.take(' ') || !in.number(0, static_cast<long long>(Replay::kMaxFrames), frames) || !in.take(' ') ||
      !in.hex64(out.endChecksum) || !in.take(' ') || !in.hex64(out.endDraws) || !in.atEnd())
    return false;
  out.endFrames = static_cast<std::uint64_t>(frames);
  out.ended = true;
  return true;
}

// Splits on '\n'; a file that does not end in one has lost its last line's end.
std::vector<std::string> splitLines(const std::string& text, bool& lastLineWhole) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      lastLineWhole = false;
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  lastLineWhole = true;
  return lines;
}

bool fail(std::string& error, std::size_t lineIndex, const std::string& why) {
  error = "line " + std::to_string(lineIndex + 1) + ": " + why;
  return false;
}

}  // namespace

bool Replay::parse(const std::string& text, bool partial, Replay& out, std::string& error) {
  out = Replay();
  if (text.find('\0') != std::string::npos) {
    error = "not a replay: the file holds binary data";
    return false;
  }
  bool lastLineWhole = true;
  const std::vector<std::string> lines = splitLines(text, lastLineWhole);
  if (lines.empty() || lines[0].compare(0, std::strlen(kFormatName), kFormatName) != 0) {
    error = std::string("not a replay: the first line is not \"") + kFormatName + " <version>\"";
    return false;
  }
  {
    LineReader in(lines[0]);
    long long version = 0;
    in.takeWord(kFormatName);
    if (!in.take(' ') || !in.number(0, 1 << 20, version) || !in.atEnd())
      return fail(error, 0, "the version is not a number");
    if (version != kVersion)
      return fail(error, 0,
                  "version " + std::to_string(version) + " is not supported (this build reads " +
                      std::to_string(kVersion) + ")");
  }
  {
    const std::string seedLine = lines.size() > 1 ? lines[1] : std::string();
    LineReader in(seedLine);
    long long seed = 0;
    if (lines.size() < 2 || !in.takeWord("seed ") || !in.number(0, 4294967295LL, seed) || !in.atEnd())
      return fail(error, 1, "expected \"seed <number>\"");
    out.seed = static_cast<unsigned>(seed);
  }
  if (lines.size() < 3 || lines[2].compare(0, 7, "scores ") != 0 ||
      !decodeScores(lines[2].substr(7), out.scores))
    return fail(error, 2, "expected \"scores\" and the 280 bytes of the table in hex");

  std::size_t i = 3;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // A session that stopped mid-write leaves half a line: a partial playback drops it.
    if (partial && !lastLineWhole && i + 1 == lines.size()) break;
    if (line.compare(0, 4, "end ") == 0) {
      if (!parseEndLine(line, out)) return fail(error, i, "the end line is damaged");
      break;
    }
    const bool ok =
        !line.empty() && (line[0] == '*' ? parseRepeatLine(line, out) : parseFrameLine(line, out));
    if (!ok) return fail(error, i, "not a frame: \"" + line.substr(0, 60) + "\"");
    if (out.frameCount > kMaxFrames) return fail(error, i, "more frames than any session could hold");
  }
  if (out.ended) {
    for (std::size_t j = i + 1; j < lines.size(); ++j)
      if (!lines[j].empty()) return fail(error, j, "text after the end line");
    if (!lastLineWhole) return fail(error, i, "the end line is cut short");
    if (out.endFrames != out.frameCount)
      return fail(error, i,
                  "the end line counts " + std::to_string(out.endFrames) + " frames but the file holds " +
                      std::to_string(out.frameCount));
    return true;
  }
  if (partial) return true;
  error = "truncated: the replay stops after " + std::to_string(out.frameCount) +
          " frames without its end line (the session did not finish; --partial plays what is there)";
  return false;
}

bool Replay::load(const std::string& path, bool partial, Replay& out, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open: " + std::string(std::strerror(errno));
    return false;
  }
  std::string text;
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) {
    error = "cannot read the file";
    return false;
  }
  return parse(text, partial, out, error);
}

std::string Replay::encodeScores(const ScoreEntry (&table)[kScoreRows]) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const ScoreEntry& row : table) {
    unsigned char bytes[sizeof(ScoreEntry)];
    std::memcpy(bytes, &row, sizeof row);
    const std::uint32_t score = static_cast<std::uint32_t>(row.score);
    for (int i = 0; i < 4; ++i) bytes[20 + i] = static_cast<unsigned char>(score >> (8 * i));
    for (unsigned char byte : bytes) {
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 15];
    }
  }
  return hex;
}

bool Replay::decodeScores(const std::string& hex, ScoreEntry (&table)[kScoreRows]) {
  constexpr std::size_t kRowBytes = sizeof(ScoreEntry);
  if (hex.size() != 2 * kRowBytes * kScoreRows) return false;
  for (int r = 0; r < kScoreRows; ++r) {
    unsigned char bytes[kRowBytes];
    for (std::size_t i = 0; i < kRowBytes; ++i) {
      const int high = LineReader::hexDigit(hex[2 * (r * kRowBytes + i)]);
      const int low = LineReader::hexDigit(hex[2 * (r * kRowBytes + i) + 1]);
      if (high < 0 || low < 0) return false;
      bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    ScoreEntry& row = table[r];
    std::memcpy(&row, bytes, kRowBytes);
    std::uint32_t score = 0;
    for (int i = 0; i < 4; ++i) score |= static_cast<std::uint32_t>(bytes[20 + i]) << (8 * i);
    row.score = static_cast<std::int32_t>(score);
    row.name[kScoreNameLength] = '\0';  // as loadScores keeps it
  }
  return true;
}
