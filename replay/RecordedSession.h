#pragma once

#include <string>

#include "engine/Engine.h"
#include "replay/DrawHashGraphics.h"
#include "replay/ReplayAudioRecorder.h"
#include "replay/ReplayRecorder.h"
#include "replay/SessionEnd.h"
#include "scenes/SceneLoop.h"

// One session of the game as a player plays it, kept as a replay. The recorder sits
// between the machine and the Engine and writes down every event and clock reading,
// the sound layer's answers are noted beside them, and the drawing is fingerprinted
// on its way to the screen, so a playback can show it drew the same. The desktop,
// the browser and the runner's autopilot each make one.
class RecordedSession {
 public:
  // `machine`: the input and clock below the recorder (whatever the game acts on
  // must come up through it to be recorded); `screen`: where the drawing goes, or
  // null for nowhere; `sound`: the sound layer.
  RecordedSession(Platform& machine, Graphics* screen, Audio& sound);
  ~RecordedSession();
  RecordedSession(const RecordedSession&) = delete;
  RecordedSession& operator=(const RecordedSession&) = delete;

  // Starts as the program starts, rand() seeded with `seed` (see ProgramStart;
  // Replay::kUnseeded is the C library's own start), loads the table, starts the
  // replay at `path` (keeping an older one there as `previousPath`, when given) and
  // builds the first scene. With an empty path
  // nothing is recorded. False when the replay could not be opened; the session
  // then plays on unrecorded, and recorder().error() says why.
  bool start(const std::string& path, const std::string& previousPath, unsigned seed);
  void runFrame() { loop_.runFrame(); }
  // Ends the session (see SessionEnd::take) and writes the replay's end line with
  // both fingerprints.
  SessionEnd finish();

  SceneLoop& loop() { return loop_; }
  ReplayRecorder& recorder() { return recorder_; }

 private:
  ReplayRecorder recorder_;
  ReplayAudioRecorder sound_;
  DrawHashGraphics drawing_;
  Engine engine_;
  SceneLoop loop_;
};
