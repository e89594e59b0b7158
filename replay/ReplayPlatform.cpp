/*
 * Hands the Engine a recorded session one frame at a time: pollEvent gives out the current line's
 * events, and once they run out it moves to the next frame and reports the queue empty. ticks and
 * nextAnswer use up that frame's clock readings and sound answers, and the end line's once every
 * frame has been polled. Readings or answers asked for beyond the recording, or left unused, are
 * counted so readingMismatches and answerMismatches can report that the playback strayed.
 */
#include "replay/ReplayPlatform.h"

std::uint32_t ReplayPlatform::ticks() {
  const bool atEnd = !framesLeft();
  // After the last frame's poll, readings come from the end line: the ones the session took
  // between its last poll and its end.
  const std::uint32_t first = atEnd ? replay_.endFirstReading : replay_.frames[line_].firstReading;
  const std::uint32_t count = atEnd ? replay_.endReadingCount : replay_.frames[line_].readingCount;
  if (readingsUsed_ < count) {
    // Readings are stored as differences, so the clock is their running sum; for example, stored
    // 16 and 17 after a clock of 1000 give 1016 and then 1033.
    now_ += static_cast<std::uint32_t>(replay_.readings[first + readingsUsed_]);
    ++readingsUsed_;
  } else {
    // More readings than the session took: the clock stands still.
    ++extraReadings_;
  }
  return now_;
}

bool ReplayPlatform::nextAnswer(bool& opened) {
  const bool atEnd = !framesLeft();
  const std::uint32_t first = atEnd ? replay_.endFirstAnswer : replay_.frames[line_].firstAnswer;
  const std::uint32_t count = atEnd ? replay_.endAnswerCount : replay_.frames[line_].answerCount;
  if (answersUsed_ >= count) {
    ++extraAnswers_;
    return false;
  }
  opened = replay_.answers[first + answersUsed_];
  ++answersUsed_;
  return true;
}

bool ReplayPlatform::pollEvent(InputEvent& event) {
  if (!framesLeft()) return false;
  const Replay::Frame& frame = replay_.frames[line_];
  // Repeated frames carry no input.
  if (repeatDone_ == 0 && eventsUsed_ < frame.eventCount) {
    event = replay_.events[frame.firstEvent + eventsUsed_].toInput();
    ++eventsUsed_;
    return true;
  }
  nextFrame();
  return false;
}

void ReplayPlatform::nextFrame() {
  const Replay::Frame& frame = replay_.frames[line_];
  // Leftovers are added before the counters reset, so a frame that read fewer readings or answers
  // than were recorded still counts as straying.
  unreadReadings_ += frame.readingCount - readingsUsed_;
  unusedAnswers_ += frame.answerCount - answersUsed_;
  readingsUsed_ = 0;
  eventsUsed_ = 0;
  answersUsed_ = 0;
  ++played_;
  // A line with repeat 3 plays three times: repeatDone_ goes to 1, then 2, then reaches 3, and the
  // next line starts.
  if (++repeatDone_ >= frame.repeat) {
    repeatDone_ = 0;
    ++line_;
  }
}

std::uint64_t ReplayPlatform::readingMismatches() const {
  std::uint64_t unread = unreadReadings_;
  // End-line readings count as unread only for a finished replay; a partial replay has no end line
  // to compare with.
  if (!framesLeft() && replay_.ended) unread += replay_.endReadingCount - readingsUsed_;
  return extraReadings_ + unread;
}

std::uint64_t ReplayPlatform::answerMismatches() const {
  std::uint64_t unused = unusedAnswers_;
  if (!framesLeft() && replay_.ended) unused += replay_.endAnswerCount - answersUsed_;
  return extraAnswers_ + unused;
}
