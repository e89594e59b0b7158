#pragma once

#include "engine/Engine.h"
#include "replay/DrawHashGraphics.h"
#include "replay/Replay.h"
#include "replay/ReplayAudio.h"
#include "replay/ReplayPlatform.h"
#include "replay/SessionEnd.h"
#include "scenes/SceneLoop.h"

// A replay played back from its start-up: the game runs on the recorded session's
// seed and table, each frame's input and clock readings come from the recording,
// the sound layer answers as the recorded one did, and the drawing is fingerprinted
// on its way to the screen. The browser's page and the runner each make one.
class PlaybackSession {
 public:
  // `replay` must outlive the session. `screen`: where the drawing goes, or null
  // for nowhere; `sound`: the playing machine's sound layer.
  PlaybackSession(const Replay& replay, Graphics* screen, Audio& sound);
  ~PlaybackSession();
  PlaybackSession(const PlaybackSession&) = delete;
  PlaybackSession& operator=(const PlaybackSession&) = delete;

  // Builds the first scene.
  void start() { loop_.start(); }
  void runFrame() { loop_.runFrame(); }
  // Ends as the recorded session ended (see SessionEnd::take); nothing is written
  // but the table.
  SessionEnd finish();

  SceneLoop& loop() { return loop_; }
  const ReplayPlatform& player() const { return player_; }

 private:
  ReplayPlatform player_;
  ReplayAudio answering_;
  DrawHashGraphics drawing_;
  Engine engine_;
  SceneLoop loop_;
};
