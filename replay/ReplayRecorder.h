#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "scenes/ScoreTable.h"

// Keeps a replay of the session while it runs: sits between the Engine and the real
// platform, passes every event and clock reading through unchanged and writes them
// down, one line per poll (see Replay.h for the format). A poll ends when the queue
// reports empty, which the Engine asks exactly once per frame.
//
// Recording must never cost the player anything: lines go through a large buffer,
// and the first write that fails (a full disk, a file size limit) turns recording off
// for the rest of the session, said in one line on stderr when sayWhenStopped() was
// called (the game's way), kept in error() for the headless runner to say.
// The buffer goes to the file at least once a second of the session clock, so a
// session killed outright leaves a replay that --partial plays up to that second.
class ReplayRecorder : public Platform {
 public:
  explicit ReplayRecorder(Platform& inner) : inner_(inner) {}
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Starts writing to `path`, keeping an older file there as `previousPath` when
  // one is given (unless it is empty or unfinished and would replace a finished
  // one). Call before the first frame, once the table is loaded. False (and
  // recording off) when the file cannot be opened.
  bool open(const std::string& path, const std::string& previousPath, unsigned seed,
            const ScoreEntry (&scores)[kScoreRows]);
  // Writes the end line and closes the file: the readings since the last poll, the
  // frame count and the session's checksums.
  void finish(std::uint64_t checksum, std::uint64_t draws);

  // From now on, recording stopped by a failed write says so on stderr.
  void sayWhenStopped() { sayWhenStopped_ = true; }

  // The sound layer's answer to a request for a music stream (see ReplayAudioRecorder).
  void noteStreamOpened(bool opened);

  bool pollEvent(InputEvent& event) override;
  std::uint32_t ticks() override;

  bool recording() const { return file_ != nullptr; }
  std::uint64_t frames() const { return frames_; }
  // Why recording stopped before finish(), or why the file could not be opened;
  // empty while all is well.
  const std::string& error() const { return error_; }

  // How often the buffer goes to the file, at the least.
  static constexpr std::uint32_t kFlushInterval = 1000;  // milliseconds of the session clock

 private:
  void endPoll();
  void appendReadings(std::string& line) const;
  void appendAnswers(std::string& line) const;
  void flushRepeats();
  void flushToFile();
  void write(const std::string& text);
  void fail();
  void stop();

  Platform& inner_;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::string error_;
  std::string path_;
  bool sayWhenStopped_ = false;

  // This poll's net input: the last state of each key and button, the pointer.
  struct Change {
    char kind;  // 'k' or 'b'
    int code;
    bool down;
  };
  std::vector<Change> changes_;
  bool pointerMoved_ = false;
  int pointerX_ = 0;
  int pointerY_ = 0;
  int recordedX_;
  int recordedY_;
  bool quit_ = false;

  // Clock readings since the last poll, as differences.
  std::vector<std::int32_t> readings_;
  std::vector<std::int32_t> lastReadings_;
  std::uint32_t lastReading_ = 0;
  std::uint32_t lastFlush_ = 0;       // the clock when the buffer last went to the file
  std::vector<bool> answers_;         // the sound layer's, since the last poll
  std::uint64_t pendingRepeats_ = 0;  // idle frames like the last line, not yet written
  bool anyFrame_ = false;
  std::uint64_t frames_ = 0;
};
