/*
 * Reads replay text into a Replay and turns the high-score table into hex and back. A Reader takes
 * one line at a time: the first three must be the header, the seed and the table, and each later
 * line is a frame, a repeat or the end line. Each of these is parsed with a LineReader, which
 * appends to the Replay's shared readings, events and answers arrays, and each frame records its
 * index ranges into them. parse splits a string in memory; load streams a file through the same
 * Reader in 64 KiB chunks, refusing sizes past the bounds as they appear.
 */
#include "replay/Replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/Engine.h"
#include "engine/Keys.h"
#include "scenes/ScoreRow.h"

namespace {

// Reads the text of one line piece by piece; every reader fails rather than guess.
// It holds a reference: the line must outlive it.
class LineReader {
 public:
  explicit LineReader(const std::string& line) : line_(line) {}

  bool atEnd() const { return pos_ >= line_.size(); }
  bool peek(char c) const { return !atEnd() && line_[pos_] == c; }
  bool take(char c) {
    if (atEnd() || line_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool takeWord(const char* word) {
    const std::size_t n = std::strlen(word);
    // pos_ never exceeds the line's size, so compare never throws; it compares at most what
    // remains, so a word longer than the rest of the line fails.
    if (line_.compare(pos_, n, word) != 0) return false;
    pos_ += n;
    return true;
  }
  // A decimal number within [low, high]; a minus sign only when low is negative.
  bool number(long long low, long long high, long long& value) {
    // The minus is consumed only when negatives are allowed; with a low of 0, "-5" leaves the '-'
    // in place and fails the digit check.
    const bool negative = low < 0 && take('-');
    if (atEnd() || line_[pos_] < '0' || line_[pos_] > '9') return false;
    long long magnitude = 0;
    while (!atEnd() && line_[pos_] >= '0' && line_[pos_] <= '9') {
      magnitude = magnitude * 10 + (line_[pos_] - '0');
      // Checked after each digit, so magnitude never gets past about ten times this cap and long
      // long cannot overflow.
      if (magnitude > 1LL << 40) return false;  // far beyond any bound used here
      ++pos_;
    }
    value = negative ? -magnitude : magnitude;
    // The range is checked only after all digits are read, so "300" against a high of 255 consumes
    // all three digits and then fails.
    return value >= low && value <= high;
  }
  // Exactly 16 hex digits.
  bool hex64(std::uint64_t& value) {
    // Stops after exactly 16 digits; a 17th is left for the caller's next check (a space or the
    // end) to reject.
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

  // Only lowercase letters count: 'A' gives -1, so uppercase hex is refused both in checksums and
  // in the score table.
  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

 private:
  const std::string& line_;
  std::size_t pos_ = 0;
};

// The int32_t range, so each parsed difference fits the readings array unchanged.
constexpr long long kMinDelta = -2147483648LL;
constexpr long long kMaxDelta = 2147483647LL;
// The pointer as the Engine can hold it from a motion event: x = px / 2, y = 240 - py / 2
// with px and py 16-bit window pixels.
constexpr long long kMaxPointerX = 32767;
// From the formula: py = 65535 gives 240 - 32767 = -32527, the lowest y, and py = 0 gives 240; px
// = 65535 likewise gives the highest x, 32767.
constexpr long long kMinPointerY = 240 - 32767;
constexpr long long kMaxPointerY = 240;

// A comma-separated list of clock differences, or "." for none.
bool parseReadings(LineReader& in, std::vector<std::int32_t>& readings) {
  // A lone "." means no readings; otherwise at least one number must follow, so an empty field
  // fails.
  if (in.take('.')) return true;
  do {
    long long delta = 0;
    if (!in.number(kMinDelta, kMaxDelta, delta)) return false;
    // Appended to the shared array; the caller derives this frame's range from the array's size
    // before and after.
    readings.push_back(static_cast<std::int32_t>(delta));
  } while (in.take(','));
  return true;
}

// All other fields keep their zero defaults, so quit and motion events carry code 0.
Replay::Event makeEvent(int type) {
  Replay::Event event;
  event.type = static_cast<std::uint8_t>(type);
  return event;
}

// An answer of the sound layer: s+ (a stream opened) or s-.
bool parseAnswer(LineReader& in, std::vector<bool>& answers) {
  if (!in.take('s')) return false;
  if (in.take('+'))
    answers.push_back(true);
  else if (in.take('-'))
    answers.push_back(false);
  else
    return false;
  return true;
}

// One token after the readings: an answer (from version 2 on), k<key>+/-,
// b<button>+/-, m<x>,<y> or q.
bool parseToken(LineReader& in, Replay& out) {
  // Answers are recognised only from version 2 on; in a version 1 file an 's' token falls through
  // to the final refusal.
  if (out.recordsAnswers() && in.peek('s')) return parseAnswer(in, out.answers);
  std::vector<Replay::Event>& events = out.events;
  long long a = 0;
  long long b = 0;
  if (in.take('k')) {
    if (!in.number(0, key::kCount - 1, a)) return false;
    // Type 0 is only a placeholder: the sign below replaces it, or the token fails.
    Replay::Event event = makeEvent(0);
    if (in.take('+'))
      event.type = InputEvent::kKeyDown;
    else if (in.take('-'))
      event.type = InputEvent::kKeyUp;
    else
      return false;
    event.code = static_cast<std::uint16_t>(a);
    events.push_back(event);
    return true;
  }
  if (in.take('b')) {
    if (!in.number(0, button::kCount - 1, a)) return false;
    Replay::Event event = makeEvent(0);
    if (in.take('+'))
      event.type = InputEvent::kButtonDown;
    else if (in.take('-'))
      event.type = InputEvent::kButtonUp;
    else
      return false;
    event.code = static_cast<std::uint16_t>(a);
    events.push_back(event);
    return true;
  }
  if (in.take('m')) {
    // Both coordinates must parse and be joined by a comma; y alone may be negative, down to
    // kMinPointerY.
    if (!in.number(0, kMaxPointerX, a) || !in.take(',') || !in.number(kMinPointerY, kMaxPointerY, b))
      return false;
    // The window pixel the Engine turns back into exactly this pointer.
    Replay::Event event = makeEvent(InputEvent::kMouseMotion);
    event.x = static_cast<std::uint16_t>(Engine::windowX(static_cast<int>(a)));
    event.y = static_cast<std::uint16_t>(Engine::windowY(static_cast<int>(b)));
    events.push_back(event);
    return true;
  }
  if (in.take('q')) {
    events.push_back(makeEvent(InputEvent::kQuit));
    return true;
  }
  // Any other first letter is not a token, and the whole line is refused.
  return false;
}

// The frame notes where its slices begin in the three shared arrays before parsing and takes each
// count as the growth afterwards: with 10 readings held, the line "5,3" gives firstReading 10 and
// readingCount 2.
bool parseFrameLine(const std::string& line, Replay& out) {
  LineReader in(line);
  Replay::Frame frame;
  frame.firstReading = static_cast<std::uint32_t>(out.readings.size());
  frame.firstEvent = static_cast<std::uint32_t>(out.events.size());
  frame.firstAnswer = static_cast<std::uint32_t>(out.answers.size());
  if (!parseReadings(in, out.readings)) return false;
  while (!in.atEnd()) {
    // Tokens are split by exactly one space; a double or trailing space leaves parseToken facing a
    // space or the end, and it fails.
    if (!in.take(' ') || !parseToken(in, out)) return false;
  }
  // The arrays are held under their bounds in Reader, well within 32 bits, so the casts keep the
  // exact counts.
  frame.readingCount = static_cast<std::uint32_t>(out.readings.size()) - frame.firstReading;
  frame.eventCount = static_cast<std::uint32_t>(out.events.size()) - frame.firstEvent;
  frame.answerCount = static_cast<std::uint32_t>(out.answers.size()) - frame.firstAnswer;
  out.frames.push_back(frame);
  out.frameCount += 1;
  return true;
}

// A repeat copies the last frame line but empties its event and answer slices, keeping its reading
// slice so the same clock differences play again: "*25" adds 25 frames with one stored entry.
bool parseRepeatLine(const std::string& line, Replay& out) {
  LineReader in(line);
  long long count = 0;
  if (!in.take('*') || !in.number(1, static_cast<long long>(Replay::kMaxFrames), count) || !in.atEnd())
    return false;
  // A repeat before any frame has nothing to copy and is refused.
  if (out.frames.empty()) return false;
  Replay::Frame frame = out.frames.back();
  frame.firstEvent = static_cast<std::uint32_t>(out.events.size());
  frame.eventCount = 0;
  frame.firstAnswer = static_cast<std::uint32_t>(out.answers.size());
  frame.answerCount = 0;
  frame.repeat = static_cast<std::uint32_t>(count);
  out.frames.push_back(frame);
  // The Reader checks the new total against kMaxFrames after this returns.
  out.frameCount += static_cast<std::uint64_t>(count);
  return true;
}

// Layout: readings, a space, any answers each followed by a space, the frame count, then two
// 16-digit hex fingerprints split by spaces.
bool parseEndLine(const std::string& line, Replay& out) {
  LineReader in(line);
  long long frames = 0;
  if (!in.takeWord("end ")) return false;
  out.endFirstReading = static_cast<std::uint32_t>(out.readings.size());
  if (!parseReadings(in, out.readings)) return false;
  out.endReadingCount = static_cast<std::uint32_t>(out.readings.size()) - out.endFirstReading;
  out.endFirstAnswer = static_cast<std::uint32_t>(out.answers.size());
  // The space after the readings is required even without answers, since the frame count follows
  // it.
  if (!in.take(' ')) return false;
  while (out.recordsAnswers() && in.peek('s')) {
    if (!parseAnswer(in, out.answers) || !in.take(' ')) return false;
  }
  out.endAnswerCount = static_cast<std::uint32_t>(out.answers.size()) - out.endFirstAnswer;
  if (!in.number(0, static_cast<long long>(Replay::kMaxFrames), frames) || !in.take(' ') ||
      !in.hex64(out.endChecksum) || !in.take(' ') || !in.hex64(out.endDraws) || !in.atEnd())
    return false;
  out.endFrames = static_cast<std::uint64_t>(frames);
  // Once set, the Reader accepts only blank lines after this one.
  out.ended = true;
  return true;
}

// Turns the zero-based index into a one-based line number and always returns false, so callers can
// return its result.
bool fail(std::string& error, std::size_t lineIndex, const std::string& why) {
  error = "line " + std::to_string(lineIndex + 1) + ": " + why;
  return false;
}

// Reads a replay a line at a time, so a file is never held whole; each line is
// checked against the bounds as it comes.
class Reader {
 public:
  // Resets `out` first, so data from an earlier read never mixes with this one; version stays
  // kVersion until the header sets it.
  Reader(bool partial, Replay& out, std::string& error) : partial_(partial), out_(out), error_(error) {
    out_ = Replay();
  }

  // One line without its '\n'; `whole` is false for a last line the file cut short.
  // False (with the reason in the error) when the replay is refused.
  bool line(std::string text, bool whole) {
    // index is zero-based and lines_ now counts this line too, so the kMaxLines check includes it.
    const std::size_t index = lines_++;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Needed for parse; load also refuses NUL bytes as each chunk arrives.
    if (text.find('\0') != std::string::npos) {
      error_ = "not a replay: the file holds binary data";
      return false;
    }
    if (lines_ > Replay::kMaxLines)
      return fail(error_, index,
                  "more than " + std::to_string(Replay::kMaxLines) + " lines, more than any session writes");
    // The first three lines are chosen by position before the truncation check, so a cut-short
    // header, seed or table line is judged as written.
    if (index == 0) return header(text);
    if (index == 1) return seed(text);
    if (index == 2) return scores(text);
    // Blank lines after the end line are ignored; anything else fails.
    if (out_.ended) return text.empty() || fail(error_, index, "text after the end line");
    if (!whole) {
      // A session that stopped mid-write leaves half a line: a partial playback drops it.
      if (partial_) return true;
      return fail(error_, index,
                  "truncated: the last line is cut short (the session did not finish writing; --partial "
                  "plays what is there)");
    }
    // Frame lines begin with a digit, '.' or '*', so the "end " prefix cannot be mistaken for one.
    if (text.compare(0, 4, "end ") == 0) {
      if (!parseEndLine(text, out_)) return fail(error_, index, "the end line is damaged");
      // The end line's count must equal the frames counted, repeats included, so a dropped or
      // extra line shows here.
      if (out_.endFrames != out_.frameCount)
        return fail(error_, index,
                    "the end line counts " + std::to_string(out_.endFrames) + " frames but the file holds " +
                        std::to_string(out_.frameCount));
      return heldWithinBounds(index);
    }
    // An empty line before the end line is not a frame and fails.
    const bool ok =
        !text.empty() && (text[0] == '*' ? parseRepeatLine(text, out_) : parseFrameLine(text, out_));
    if (!ok) return fail(error_, index, "not a frame: \"" + text.substr(0, 60) + "\"");
    if (out_.frameCount > Replay::kMaxFrames)
      return fail(error_, index,
                  "more than " + std::to_string(Replay::kMaxFrames) + " frames, more than any session holds");
    return heldWithinBounds(index);
  }

  // After the last line.
  bool finish() {
    // Checks from the earliest missing piece: no lines at all, then no seed line, then no table
    // line.
    if (lines_ == 0) return notAReplay();
    if (lines_ < 2) return fail(error_, 1, "expected \"seed <number>\"");
    if (lines_ < 3) return fail(error_, 2, "expected \"scores\" and the 280 bytes of the table in hex");
    // A partial replay is accepted without its end line; ended stays false so callers can tell.
    if (out_.ended || partial_) return true;
    error_ = "truncated: the replay stops after " + std::to_string(out_.frameCount) +
             " frames without its end line (the session did not finish; --partial plays what is there)";
    return false;
  }

  std::uint64_t linesRead() const { return lines_; }

 private:
  // What the replay makes the reader hold, counted a line at a time (a line adds at
  // most kMaxLineBytes / 2 of anything).
  bool heldWithinBounds(std::size_t index) {
    if (out_.readings.size() > Replay::kMaxReadings)
      return fail(error_, index,
                  "more than " + std::to_string(Replay::kMaxReadings) +
                      " clock readings, more than any session holds");
    if (out_.events.size() > Replay::kMaxEvents)
      return fail(error_, index,
                  "more than " + std::to_string(Replay::kMaxEvents) + " input events, more than any session holds");
    if (out_.answers.size() > Replay::kMaxAnswers)
      return fail(error_, index,
                  "more than " + std::to_string(Replay::kMaxAnswers) +
                      " answers of the sound layer, more than any session holds");
    return true;
  }

  bool notAReplay() {
    error_ = std::string("not a replay: the first line is not \"") + Replay::kFormatName + " <version>\"";
    return false;
  }

  bool header(const std::string& text) {
    // The prefix is compared before the version, so a file of another kind gets the not-a-replay
    // message rather than a version error.
    if (text.compare(0, std::strlen(Replay::kFormatName), Replay::kFormatName) != 0) return notAReplay();
    LineReader in(text);
    long long version = 0;
    in.takeWord(Replay::kFormatName);
    // Any version up to 2^20 parses, so an unknown one such as 9 gets the message naming the
    // readable range instead of "not a number".
    if (!in.take(' ') || !in.number(0, 1 << 20, version) || !in.atEnd())
      return fail(error_, 0, "the version is not a number");
    if (version < Replay::kOldestVersion || version > Replay::kVersion)
      return fail(error_, 0,
                  "version " + std::to_string(version) + " is not supported (this build reads " +
                      std::to_string(Replay::kOldestVersion) + " to " + std::to_string(Replay::kVersion) +
                      ")");
    out_.version = static_cast<int>(version);
    return true;
  }

  bool seed(const std::string& text) {
    LineReader in(text);
    long long seed = 0;
    // The seed may be any 32-bit unsigned value, 0 to 4294967295.
    if (!in.takeWord("seed ") || !in.number(0, 4294967295LL, seed) || !in.atEnd())
      return fail(error_, 1, "expected \"seed <number>\"");
    out_.seed = static_cast<unsigned>(seed);
    return true;
  }

  bool scores(const std::string& text) {
    // decodeScores checks the exact hex length itself, so extra or missing digits fail there.
    if (text.compare(0, 7, "scores ") != 0 || !Replay::decodeScores(text.substr(7), out_.scores))
      return fail(error_, 2, "expected \"scores\" and the 280 bytes of the table in hex");
    return true;
  }

  bool partial_;
  Replay& out_;
  std::string& error_;
  std::uint64_t lines_ = 0;
};

struct FileCloser {
  // Lets the unique_ptr in load close the file on every return path.
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Splits on '\n', passing a final piece without one as not whole; text ending in '\n' gives no
// empty last line, because the loop stops once start reaches the size.
bool Replay::parse(const std::string& text, bool partial, Replay& out, std::string& error) {
  Reader reader(partial, out, error);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const bool whole = end != std::string::npos;
    const std::size_t stop = whole ? end : text.size();
    if (!reader.line(text.substr(start, stop - start), whole)) return false;
    // Past the last newline, start becomes the size or one more, and the loop ends.
    start = stop + 1;
  }
  return reader.finish();
}

bool Replay::load(const std::string& path, bool partial, Replay& out, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = "cannot open: " + std::string(std::strerror(errno));
    return false;
  }
  Reader reader(partial, out, error);
  // Carries a line split across two reads until its newline arrives.
  std::string pending;  // the line being read
  std::uint64_t total = 0;
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    total += got;
    // Counts bytes as they arrive, so a pipe or device with no end is refused once it passes
    // kMaxBytes.
    if (total > kMaxBytes) {
      error = "larger than " + std::to_string(kMaxBytes >> 20) + " MiB, more than any session writes";
      return false;
    }
    if (std::memchr(buffer, '\0', got) != nullptr) {
      error = "not a replay: the file holds binary data";
      return false;
    }
    const char* piece = buffer;
    const char* const stop = buffer + got;
    while (piece < stop) {
      const char* newline = static_cast<const char*>(std::memchr(piece, '\n', stop - piece));
      // Appends up to the newline, or all that remains when the line continues into the next
      // chunk.
      pending.append(piece, (newline != nullptr ? newline : stop) - piece);
      // Checked before the newline is found, so an endless line stops at kMaxLineBytes; linesRead
      // is the zero-based index of the line being built.
      if (pending.size() > kMaxLineBytes)
        return fail(error, reader.linesRead(),
                    "longer than " + std::to_string(kMaxLineBytes) + " bytes, longer than any replay line");
      if (newline == nullptr) break;
      if (!reader.line(pending, true)) return false;
      pending.clear();
      piece = newline + 1;
    }
  }
  // fread returns 0 both at the end and on an error; ferror tells the two apart.
  if (std::ferror(file.get()) != 0) {
    error = "cannot read the file: " + std::string(std::strerror(errno));
    return false;
  }
  // Bytes after the last newline form a cut-short line, passed as not whole.
  if (!pending.empty() && !reader.line(pending, false)) return false;
  return reader.finish();
}

InputEvent Replay::Event::toInput() const {
  InputEvent event;
  event.type = type;
  // The stored code goes to key or button by type; x and y are copied for every type and stay zero
  // except for motion.
  if (type == InputEvent::kKeyDown || type == InputEvent::kKeyUp) event.key = code;
  if (type == InputEvent::kButtonDown || type == InputEvent::kButtonUp) event.button = code;
  event.x = x;
  event.y = y;
  return event;
}

std::string Replay::encodeScores(const ScoreEntry (&table)[kScoreRows]) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const ScoreEntry& row : table) {
    unsigned char bytes[ScoreRow::kBytes];
    // Each row becomes ScoreRow::kBytes bytes, written two lowercase digits a byte, high nibble
    // first: byte 0x3f gives "3f".
    ScoreRow::encode(row, bytes);
    for (unsigned char byte : bytes) {
      hex += kDigits[byte >> 4];
      hex += kDigits[byte & 15];
    }
  }
  return hex;
}

bool Replay::decodeScores(const std::string& hex, ScoreEntry (&table)[kScoreRows]) {
  constexpr std::size_t kRowBytes = ScoreRow::kBytes;
  // The length must be exactly two digits per byte across all rows, so a short or long table fails
  // before any row is decoded.
  if (hex.size() != 2 * kRowBytes * kScoreRows) return false;
  for (int r = 0; r < kScoreRows; ++r) {
    unsigned char bytes[kRowBytes];
    for (std::size_t i = 0; i < kRowBytes; ++i) {
      // Byte i of row r starts at hex offset 2 * (r * kRowBytes + i).
      const int high = LineReader::hexDigit(hex[2 * (r * kRowBytes + i)]);
      const int low = LineReader::hexDigit(hex[2 * (r * kRowBytes + i) + 1]);
      if (high < 0 || low < 0) return false;
      bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    // Rows are written as they decode, so a bad digit in a later row returns false with earlier
    // rows of `table` already replaced.
    ScoreRow::decode(bytes, table[r]);
  }
  return true;
}
