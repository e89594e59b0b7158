#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "scenes/ScoreTable.h"

// One recorded session: what the game needs to run it again exactly. The game is a
// pure function of the rand() seed, the high-score table it started from, every
// clock reading, every answer of the sound layer it acts on and the input each poll
// produced, so that is all a replay holds.
//
// The file is text, one frame a line:
//
//   dezudodi-replay 2
//   seed 1
//   scores <the 280 bytes of the starting table in hex>
//   17,0 s+ m120,88 b1+       clock readings as differences, answers, then the input
//   *25                       25 more frames with the same readings and no input
//   end 3,0 1042 89ab... 0123...   readings (and answers) after the last poll, frames, checksums
//
// Input tokens: k<key>+ / k<key>- (a key's byte went down / up in this poll), b<n>+ /
// b<n>- (a mouse button), m<x>,<y> (the pointer, logical units), q (a close
// request). Clock readings are milliseconds, each the difference from the reading
// before (the first from 0); a frame's readings are those taken since the previous
// poll, and so are its answers: s+ (a music stream opened) or s- (it could not be).
// Version 1 holds no answers: its playback takes the playing machine's.
class Replay {
 public:
  // The input of one poll, collapsed to its net effect: the last event of each key
  // and button, the last pointer position, and whether a close was requested.
  struct Frame {
    std::uint32_t firstReading = 0;  // index into readings; repeats share their line's
    std::uint32_t readingCount = 0;
    std::uint32_t firstEvent = 0;  // index into events
    std::uint32_t eventCount = 0;
    std::uint32_t firstAnswer = 0;  // index into answers; repeats have none
    std::uint32_t answerCount = 0;
    std::uint32_t repeat = 1;  // how many frames this line stands for (the repeats carry no input)
  };

  // One input event as a replay holds it: 8 bytes, where the Engine's event takes 32,
  // because a long replay holds millions of them.
  struct Event {
    std::uint8_t type = 0;   // an InputEvent::Type
    std::uint16_t code = 0;  // the key, or the button
    std::uint16_t x = 0;     // motion: the window pixel
    std::uint16_t y = 0;

    InputEvent toInput() const;
  };

  static constexpr const char* kFormatName = "dezudodi-replay";
  static constexpr int kVersion = 2;        // what this build writes
  static constexpr int kOldestVersion = 1;  // and the oldest it reads
  // The game seeds nothing, and rand() before any srand() runs as after srand(1).
  static constexpr unsigned kUnseeded = 1;
  static constexpr const char* kLastFile = "last.replay";
  static constexpr const char* kPreviousFile = "previous.replay";
  // No session comes near these; a file claiming more is refused rather than trusted.
  // A day at 1000 frames a second is under kMaxFrames (about 25 minutes of playback
  // headless). What a replay may make the reader hold is bounded by the counts, not
  // the bytes (a byte of text can be a clock reading or an event): at most kMaxLines
  // lines of 28 bytes (112 MiB), kMaxReadings readings of 4 (32 MiB), kMaxEvents
  // events of 8 (32 MiB) and as many answers as bits, 176 MiB in all; with the spare
  // room of growing arrays the reader's peak stays under about 300 MB.
  static constexpr std::uint64_t kMaxFrames = 1u << 27;
  static constexpr std::uint64_t kMaxLines = 1u << 22;
  static constexpr std::uint64_t kMaxReadings = 1u << 23;  // two a line, on average
  static constexpr std::uint64_t kMaxEvents = 1u << 22;    // one a line, on average
  static constexpr std::uint64_t kMaxAnswers = 1u << 23;
  static constexpr std::uint64_t kMaxBytes = 1u << 27;    // the whole file
  static constexpr std::size_t kMaxLineBytes = 1u << 16;  // one line, without its end

  int version = kVersion;
  unsigned seed = 1;
  ScoreEntry scores[kScoreRows] = {};
  std::vector<Frame> frames;           // lines, each standing for `repeat` frames
  std::vector<std::int32_t> readings;  // clock readings, each as the difference from the one before
  std::vector<Event> events;           // synthesised so the Engine's poll rebuilds the state
  std::vector<bool> answers;           // the sound layer's: true when a stream opened
  std::uint64_t frameCount = 0;        // frames, repeats counted

  // The end line: present when the session ended normally.
  bool ended = false;
  std::uint32_t endFirstReading = 0;
  std::uint32_t endReadingCount = 0;
  std::uint32_t endFirstAnswer = 0;
  std::uint32_t endAnswerCount = 0;
  std::uint64_t endFrames = 0;
  std::uint64_t endChecksum = 0;
  std::uint64_t endDraws = 0;

  // Reads a replay; on failure returns false with a one-line reason in `error`
  // (naming the line). A replay without its end line, or whose last line was cut
  // short, is refused unless `partial`. Lines may end in CRLF.
  static bool parse(const std::string& text, bool partial, Replay& out, std::string& error);
  // The same from a file, read as a stream: anything past the bounds above is refused
  // as soon as it shows, whatever the file is (a device, a pipe).
  static bool load(const std::string& path, bool partial, Replay& out, std::string& error);

  // Whether the file records the sound layer's answers.
  bool recordsAnswers() const { return version >= 2; }

  // The table as hex text and back, the score little-endian as in "scores.dat".
  static std::string encodeScores(const ScoreEntry (&table)[kScoreRows]);
  static bool decodeScores(const std::string& hex, ScoreEntry (&table)[kScoreRows]);
};
static_assert(sizeof(Replay::Event) == 8, "an event a replay holds takes 8 bytes");
