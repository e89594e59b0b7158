/*
 * Records a session as text while passing it through: every event and clock reading of the inner
 * platform goes to the Engine unchanged. The net key, button, pointer and quit changes, the clock
 * differences and the sound answers gathered since the previous poll become one line when the
 * inner queue reports empty. A run of idle frames with the same clock steps becomes one '*N' line.
 * Lines go through a buffered FILE that is flushed at least every kFlushInterval of session clock.
 * The first failed write or flush closes the file, and from then on every method treats recording
 * as off. finish writes the end line and closes the file.
 */
#include "replay/ReplayRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Keys.h"
#include "replay/Replay.h"

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;
constexpr long kTailBytes = 512;  // more than any end line
// The format line, the seed line and the scores line that open writes.
constexpr std::size_t kHeaderLines = 3;

// What a replay file left by an earlier session holds.
enum class Kept { kNothing, kNoFrames, kUnfinished, kFinished };

// Reads no more than the head and the tail, and never waits: anything but a regular
// file counts as nothing.
Kept examine(const std::string& path) {
  // O_NONBLOCK keeps this open from waiting for a writer when a FIFO sits at the path.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Kept::kNothing;
  struct stat info {};
  char head[1024];
  char tail[kTailBytes + 1] = {};
  ssize_t headBytes = 0;
  ssize_t tailBytes = 0;
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular) {
    headBytes = pread(fd, head, sizeof head, 0);
    // Only the last kTailBytes are read; a file shorter than that is read whole from offset 0.
    const off_t from = info.st_size > kTailBytes ? info.st_size - kTailBytes : 0;
    tailBytes = pread(fd, tail, kTailBytes, from);
  }
  ::close(fd);
  if (!regular) return Kept::kNothing;
  std::size_t lines = 0;
  for (ssize_t i = 0; i < headBytes; ++i) lines += head[i] == '\n';
  if (lines <= kHeaderLines) return Kept::kNoFrames;
  // The last whole line: an end line marks a session that finished.
  std::string end(tail, tailBytes > 0 ? static_cast<std::size_t>(tailBytes) : 0);
  // A tail that does not end in a newline means the last line was cut off, so the session did not
  // finish.
  if (end.empty() || end.back() != '\n') return Kept::kUnfinished;
  end.pop_back();
  // A carriage return is dropped too, so a file with CRLF line ends is judged the same way.
  if (!end.empty() && end.back() == '\r') end.pop_back();
  const std::size_t start = end.rfind('\n');
  // With no newline left in the tail, the whole tail is taken as the last line.
  const std::string last = start == std::string::npos ? end : end.substr(start + 1);
  return last.compare(0, 4, "end ") == 0 ? Kept::kFinished : Kept::kUnfinished;
}

// The file left at `path` replaces the one at `previousPath` when it holds more: a
// finished session always, an unfinished one only over nothing finished.
bool worthKeeping(const std::string& path, const std::string& previousPath) {
  const Kept last = examine(path);
  if (last == Kept::kFinished) return true;
  // For example, an unfinished file over a finished previous one is dropped, but over an
  // unfinished or missing one it is kept.
  return last == Kept::kUnfinished && examine(previousPath) != Kept::kFinished;
}

}  // namespace

ReplayRecorder::~ReplayRecorder() {
  // Closes the file without an end line, so the replay stays unfinished.
  stop();
}

bool ReplayRecorder::open(const std::string& path, const std::string& previousPath, unsigned seed,
                          const ScoreEntry (&scores)[kScoreRows]) {
  // A second open first closes any file still being written.
  stop();
  // The pointer starts where the Engine places it, so only a move away from there gets an m entry.
  recordedX_ = Engine::kPointerStartX;
  recordedY_ = Engine::kPointerStartY;
  lastReading_ = 0;
  lastFlush_ = 0;
  error_.clear();
  path_ = path;
  // The old file is examined before the O_TRUNC open below empties it.
  if (!previousPath.empty() && worthKeeping(path, previousPath))
    std::rename(path.c_str(), previousPath.c_str());
  // Not blocking: a pipe in the file's place with no reader fails the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd >= 0) file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    error_ = std::strerror(errno);
    // This is reached with a valid descriptor only when fdopen failed, so the descriptor is still
    // this function's to close.
    if (fd >= 0) ::close(fd);
    return false;
  }
  buffer_.resize(kBufferBytes);
  // The buffer is a member, so it outlives every write until stop closes the FILE.
  std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
  write(std::string(Replay::kFormatName) + " " + std::to_string(Replay::kVersion) + "\nseed " +
        std::to_string(seed) + "\nscores " + Replay::encodeScores(scores) + "\n");
  // A failed header write has already closed the file, so this returns false in that case too.
  return recording();
}

std::uint32_t ReplayRecorder::ticks() {
  const std::uint32_t now = inner_.ticks();
  // Each reading is stored as the difference from the previous one, and the first one after open
  // is stored whole because lastReading_ starts at 0. Unsigned subtraction wraps: 4294967290
  // followed by 6 records 12.
  if (file_ != nullptr) readings_.push_back(static_cast<std::int32_t>(now - lastReading_));
  lastReading_ = now;
  return now;
}

void ReplayRecorder::noteStreamOpened(bool opened) {
  if (file_ != nullptr) answers_.push_back(opened);
}

bool ReplayRecorder::pollEvent(InputEvent& event) {
  // The false that ends the poll is where this frame's line gets written.
  if (!inner_.pollEvent(event)) {
    endPoll();
    return false;
  }
  // With recording off, events still pass through untouched.
  if (file_ == nullptr) return true;
  switch (event.type) {
    case InputEvent::kKeyDown:
    case InputEvent::kKeyUp:
    case InputEvent::kButtonDown:
    case InputEvent::kButtonUp: {
      const bool isKey = event.type == InputEvent::kKeyDown || event.type == InputEvent::kKeyUp;
      const int code = isKey ? event.key : event.button;
      // Codes the Engine has no byte for change nothing, so they need no record.
      if (code < 0 || code >= (isKey ? key::kCount : button::kCount)) break;
      const bool down = event.type == InputEvent::kKeyDown || event.type == InputEvent::kButtonDown;
      const char kind = isKey ? 'k' : 'b';
      // Each event replaces the whole byte: only the last one of a poll matters.
      bool found = false;
      // Entries are only added when none match, so at most one entry matches; k5 down and then up
      // in one poll leaves k5-.
      for (Change& change : changes_)
        if (change.kind == kind && change.code == code) {
          change.down = down;
          found = true;
        }
      if (!found) changes_.push_back({kind, code, down});
      break;
    }
    case InputEvent::kMouseMotion:
      pointerMoved_ = true;
      // Positions are kept as the Engine converts them, so two raw moves to the same converted
      // spot record nothing new.
      pointerX_ = Engine::pointerX(event.x);
      pointerY_ = Engine::pointerY(event.y);
      break;
    case InputEvent::kQuit:
      quit_ = true;
      break;
    default:
      break;
  }
  return true;
}

void ReplayRecorder::appendReadings(std::string& line) const {
  // '.' marks a frame with no clock readings, so the readings field is never empty.
  if (readings_.empty()) {
    line += '.';
    return;
  }
  for (std::size_t i = 0; i < readings_.size(); ++i) {
    if (i > 0) line += ',';
    line += std::to_string(readings_[i]);
  }
}

void ReplayRecorder::appendAnswers(std::string& line) const {
  // Each answer becomes " s+" when the stream opened and " s-" when it did not.
  for (bool opened : answers_) line += opened ? " s+" : " s-";
}

void ReplayRecorder::endPoll() {
  if (file_ == nullptr) return;
  ++frames_;
  // A move back to the last recorded spot is not a change, so it writes nothing.
  const bool pointerChanged = pointerMoved_ && (pointerX_ != recordedX_ || pointerY_ != recordedY_);
  const bool idle = changes_.empty() && !pointerChanged && !quit_ && answers_.empty();
  // anyFrame_ keeps the first frame from counting as a repeat of nothing. Answers make a frame
  // non-idle, so they are never folded into a repeat, and the clock steps must match exactly.
  if (idle && anyFrame_ && readings_ == lastReadings_) {
    // Most frames of a session: the same clock step and nothing touched.
    ++pendingRepeats_;
  } else {
    // Pending repeats are written first, so the '*N' line stays right after the line it repeats.
    flushRepeats();
    std::string line;
    appendReadings(line);
    appendAnswers(line);
    for (const Change& change : changes_) {
      line += ' ';
      line += change.kind;
      line += std::to_string(change.code);
      line += change.down ? '+' : '-';
    }
    if (pointerChanged) {
      line += " m" + std::to_string(pointerX_) + "," + std::to_string(pointerY_);
      recordedX_ = pointerX_;
      recordedY_ = pointerY_;
    }
    if (quit_) line += " q";
    line += '\n';
    write(line);
    // Only written lines set lastReadings_, so idle frames are compared with the line a '*N' would
    // follow.
    lastReadings_ = readings_;
    anyFrame_ = true;
  }
  readings_.clear();
  answers_.clear();
  changes_.clear();
  pointerMoved_ = false;
  quit_ = false;
  // Wrapping arithmetic: a clock that steps back flushes at once.
  if (lastReading_ - lastFlush_ >= kFlushInterval) flushToFile();
}

void ReplayRecorder::flushToFile() {
  lastFlush_ = lastReading_;
  // Pending repeats go out with the flush, so a session killed after this point leaves them in the
  // file.
  flushRepeats();
  // A failed fflush turns recording off, just as a failed write does.
  if (file_ != nullptr && std::fflush(file_) != 0) fail();
}

void ReplayRecorder::flushRepeats() {
  if (pendingRepeats_ == 0) return;
  write("*" + std::to_string(pendingRepeats_) + "\n");
  pendingRepeats_ = 0;
}

void ReplayRecorder::finish(std::uint64_t checksum, std::uint64_t draws) {
  if (file_ == nullptr) return;
  flushRepeats();
  std::string line = "end ";
  appendReadings(line);
  appendAnswers(line);
  char tail[64];
  // The end line holds the readings and answers since the last poll, the frame count in decimal,
  // and both checksums as 16 hex digits.
  std::snprintf(tail, sizeof tail, " %llu %016llx %016llx\n", static_cast<unsigned long long>(frames_),
                static_cast<unsigned long long>(checksum), static_cast<unsigned long long>(draws));
  line += tail;
  write(line);
  // write may have failed and closed the file, hence the second null check.
  if (file_ != nullptr && std::fflush(file_) != 0) fail();
  stop();
}

void ReplayRecorder::write(const std::string& text) {
  if (file_ == nullptr) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) fail();
}

void ReplayRecorder::fail() {
  // Only the first error is kept, and errno is read here before stop's fclose can change it.
  if (error_.empty()) error_ = std::strerror(errno);
  // The stderr line appears only once, because stop clears file_ and later failures find it null.
  if (sayWhenStopped_ && file_ != nullptr)
    std::fprintf(stderr, "dezudodi: the replay stops here, %s cannot be written: %s\n", path_.c_str(),
                 error_.c_str());
  stop();
}

void ReplayRecorder::stop() {
  if (file_ == nullptr) return;
  std::FILE* file = file_;
  // file_ is cleared before fclose, so a second stop returns at once.
  file_ = nullptr;
  // An fclose failure, which can come from writing out the last buffer, is kept only if no error
  // was kept before.
  if (std::fclose(file) != 0 && error_.empty()) error_ = std::strerror(errno);
}
