/*
 * Puts the recorder under the Engine so every input and clock reading passes through it, then
 * starts from a reset program state, loads the table and opens the replay before the first scene
 * is built.
 */
#include "replay/RecordedSession.h"

#include "engine/Globals.h"
#include "replay/ProgramStart.h"
#include "scenes/SceneMaker.h"
#include "scenes/ScoreTable.h"

RecordedSession::RecordedSession(Platform& machine, Graphics* screen, Audio& sound)
    : recorder_(machine),
      sound_(sound, recorder_),
      drawing_(screen),
      engine_(recorder_, drawing_, sound_),
      loop_(engine_, recorder_, makeScene) {
  g_engine = &engine_;
}

RecordedSession::~RecordedSession() {
  if (g_engine == &engine_) g_engine = nullptr;
}

bool RecordedSession::start(const std::string& path, const std::string& previousPath, unsigned seed) {
  ProgramStart::restore(seed);
  loadScores();
  // loadScores runs first so that open receives the table the session starts from; an empty path
  // counts as success.
  const bool recording = path.empty() || recorder_.open(path, previousPath, seed, g_scores);
  loop_.start();
  return recording;
}

SessionEnd RecordedSession::finish() {
  const SessionEnd end = SessionEnd::take(loop_, drawing_);
  recorder_.finish(end.checksum, end.draws);
  return end;
}
