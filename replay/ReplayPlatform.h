#pragma once

#include <cstdint>

#include "engine/Platform.h"
#include "replay/Replay.h"

// Plays a replay back to the Engine: each poll hands over the events that rebuild
// that frame's recorded input, each clock reading answers what the recorded
// session read at the same point, and so does each question to the sound layer
// (through ReplayAudio). The game, being a function of those, runs again
// exactly as it ran.
class ReplayPlatform : public Platform {
 public:
  explicit ReplayPlatform(const Replay& replay) : replay_(replay) {}

  bool pollEvent(InputEvent& event) override;
  std::uint32_t ticks() override;

  // Frames whose poll has not come yet.
  bool framesLeft() const { return line_ < replay_.frames.size(); }
  std::uint64_t framesPlayed() const { return played_; }
  // The clock readings the playback asked for beyond what the session recorded,
  // or left unread: either means the playback strayed from the recording.
  std::uint64_t readingMismatches() const;
  // The next answer the recorded sound layer gave; false when the recording holds
  // no more for this frame (the playback strayed).
  bool nextAnswer(bool& opened);
  // Questions to the sound layer asked beyond the recording, or left unasked.
  std::uint64_t answerMismatches() const;
  // The clock as last read.
  std::uint32_t now() const { return now_; }

 private:
  void nextFrame();

  const Replay& replay_;
  std::size_t line_ = 0;            // index into replay_.frames
  std::uint32_t repeatDone_ = 0;    // frames of that line already played
  std::uint32_t readingsUsed_ = 0;  // of the current frame (or of the end line)
  std::uint32_t eventsUsed_ = 0;
  std::uint32_t answersUsed_ = 0;
  std::uint32_t now_ = 0;
  std::uint64_t played_ = 0;
  std::uint64_t extraReadings_ = 0;
  std::uint64_t unreadReadings_ = 0;
  std::uint64_t extraAnswers_ = 0;
  std::uint64_t unusedAnswers_ = 0;
};
