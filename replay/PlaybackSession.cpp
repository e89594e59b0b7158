#include "replay/PlaybackSession.h"

#include "engine/Globals.h"
#include "replay/ProgramStart.h"
#include "scenes/SceneMaker.h"
#include "scenes/ScoreTable.h"

namespace {
// The recorded session's start-up, before anything of the game is built: the
// program as it starts, on the recording's seed and table.
const Replay& startedLike(const Replay& replay) {
  ProgramStart::restore(replay.seed);
  startScoresFrom(replay.scores);
  return replay;
}
}  // namespace

PlaybackSession::PlaybackSession(const Replay& replay, Graphics* screen, Audio& sound)
    : player_(startedLike(replay)),
      answering_(sound, replay.recordsAnswers() ? &player_ : nullptr),
      drawing_(screen),
      engine_(player_, drawing_, answering_),
      loop_(engine_, player_, makeScene) {
  g_engine = &engine_;
}

PlaybackSession::~PlaybackSession() {
  if (g_engine == &engine_) g_engine = nullptr;
}

SessionEnd PlaybackSession::finish() { return SessionEnd::take(loop_, drawing_); }
