#include "replay/ReplayRecorder.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/Keys.h"
#include "replay/Replay.h"

namespace {
constexpr std::size_t kBufferBytes = 1 << 16;
}  // namespace

ReplayRecorder::~ReplayRecorder() {
  stop();
}

bool ReplayRecorder::open(const std::string& path, const std::string& previousPath, unsigned seed,
                          const ScoreEntry (&scores)[kScoreRows]) {
  stop();
  recordedX_ = Engine::kPointerStartX;
  recordedY_ = Engine::kPointerStartY;
  lastReading_ = 0;
  if (!previousPath.empty()) std::rename(path.c_str(), previousPath.c_str());
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return false;
  buffer_.resize(kBufferBytes);
  std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
  write(std::string(Replay::kFormatName) + " " + std::to_string(Replay::kVersion) + "\nseed " +
        std::to_string(seed) + "\nscores " + Replay::encodeScores(scores) + "\n");
  return recording();
}

std::uint32_t ReplayRecorder::ticks() {
  const std::uint32_t now = inner_.ticks();
  if (file_ != nullptr) readings_.push_back(static_cast<std::int32_t>(now - lastReading_));
  lastReading_ = now;
  return now;
}

bool ReplayRecorder::pollEvent(InputEvent& event) {
  if (!inner_.pollEvent(event)) {
    endPoll();
    return false;
  }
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
  if (readings_.empty()) {
    line += '.';
    return;
  }
  for (std::size_t i = 0; i < readings_.size(); ++i) {
    if (i > 0) line += ',';
    line += std::to_string(readings_[i]);
  }
}

void ReplayRecorder::endPoll() {
  if (file_ == nullptr) return;
  ++frames_;
  const bool pointerChanged = pointerMoved_ && (pointerX_ != recordedX_ || pointerY_ != recordedY_);
  const bool idle = changes_.empty() && !pointerChanged && !quit_;
  if (idle && anyFrame_ && readings_ == lastReadings_) {
    // Most frames of a session: the same clock step and nothing touched.
    ++pendingRepeats_;
  } else {
    flushRepeats();
    std::string line;
    appendReadings(line);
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
    lastReadings_ = readings_;
    anyFrame_ = true;
  }
  readings_.clear();
  changes_.clear();
  pointerMoved_ = false;
  quit_ = false;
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
  char tail[64];
  std::snprintf(tail, sizeof tail, " %llu %016llx %016llx\n", static_cast<unsigned long long>(frames_),
                static_cast<unsigned long long>(checksum), static_cast<unsigned long long>(draws));
  line += tail;
  write(line);
  stop();
}

void ReplayRecorder::write(const std::string& text) {
  if (file_ == nullptr) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) stop();
}

void ReplayRecorder::stop() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
}
