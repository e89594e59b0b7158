// Replays: a recorded session plays back to the same game, damaged files are
// refused with a reason, and recording never gets in the game's way.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Keys.h"
#include "engine/Random.h"
#include "engine/headless/RecordingAudio.h"
#include "engine/headless/ScriptedPlatform.h"
#include "replay/Autopilot.h"
#include "replay/RecordedSession.h"
#include "replay/Replay.h"
#include "replay/ReplayPlatform.h"
#include "replay/ReplayRecorder.h"
#include "replay/Simulation.h"
#include "scenes/Game.h"
#include "scenes/ScoreTable.h"
#include "tests/unit/ScratchDir.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One short autopilot session, recorded; long enough to leave the menu, play and
// shoot.
struct AutopilotRun {
  ScratchDir dir;
  Simulation::Result result;
  std::string text;
  explicit AutopilotRun(unsigned seed, double minutes = 1.5) {
    result = Simulation::autopilot(seed, minutes, "session.replay");
    text = readFile("session.replay");
  }
};

TEST(Replay, AutopilotSessionPlaysBackToTheSameGameAndDrawing) {
  AutopilotRun session(7);
  ASSERT_GT(session.result.frames, 1000u);
  EXPECT_EQ(session.result.scene, "Game");  // it left the menu and was playing

  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse(session.text, false, replay, error)) << error;
  EXPECT_EQ(replay.seed, 7u);
  EXPECT_EQ(replay.frameCount, session.result.frames);
  EXPECT_EQ(replay.endChecksum, session.result.checksum);
  EXPECT_EQ(replay.endDraws, session.result.draws);

  const Simulation::Result again = Simulation::play(replay);
  EXPECT_EQ(again.error, "");
  EXPECT_EQ(again.line(), session.result.line());
}

TEST(Replay, OneSeedGivesOneGameAndTwoSeedsTwo) {
  ScratchDir dir;
  const Simulation::Result first = Simulation::autopilot(3, 1.0);
  std::remove(kScoresFile);
  const Simulation::Result second = Simulation::autopilot(3, 1.0);
  std::remove(kScoresFile);
  const Simulation::Result other = Simulation::autopilot(4, 1.0);
  EXPECT_EQ(first.line(), second.line());
  EXPECT_NE(first.checksum, other.checksum);
  EXPECT_NE(first.draws, other.draws);
}

TEST(Replay, PlaybackStartsFromTheRecordedTableWhateverTheFolderHolds) {
  AutopilotRun session(12, 0.5);
  // A different table beside the player must not change the game.
  ScoreEntry other[kScoreRows] = {};
  for (ScoreEntry& row : other) row.score = 99999;
  std::memcpy(g_scores, other, sizeof g_scores);
  saveScores();
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse(session.text, false, replay, error)) << error;
  EXPECT_EQ(Simulation::play(replay).line(), session.result.line());
  // Shut-down left the table found here as it was: a playback of a session without
  // a name typed has no entry of its own to add, and never erases another's.
  loadScores();
  EXPECT_EQ(g_scores[0].score, 99999);
}

TEST(Replay, IdleFramesAreWrittenAsRepeats) {
  AutopilotRun session(5, 0.5);
  std::size_t lines = 0;
  for (char c : session.text) lines += c == '\n';
  EXPECT_NE(session.text.find("\n*"), std::string::npos);
  EXPECT_LT(lines, session.result.frames / 2);
}

// A session as the game in a window keeps it, on a machine whose sound layer opens
// every track: the autopilot starts a game, gives up once the game's music plays,
// and the window is closed on "game over".
std::string sessionClosedOnGameOver() {
  ScriptedPlatform machine;
  RecordingAudio sound;
  Autopilot player(21);
  {
    RecordedSession session(machine, nullptr, sound);
    EXPECT_TRUE(session.start("session.replay", "", Replay::kUnseeded));
    bool gaveUp = false;
    for (int frame = 0; frame < 20000 && g_running; ++frame) {
      machine.advance(16);
      const bool musicPlays = g_game != nullptr && sound.playingStream == kGameMusic;
      if (!gaveUp && !musicPlays) {
        player.act(machine, session.loop().lastFrameTime());
      } else if (!gaveUp) {
        machine.keyDown(key::kEscape);
        gaveUp = true;
      } else if (g_game != nullptr && g_game->state == Game::kGameOver && sound.playingStream.empty()) {
        machine.requestClose();
      }
      session.runFrame();
    }
    EXPECT_TRUE(gaveUp);
    session.finish();
  }
  return readFile("session.replay");
}

TEST(Replay, APlaybackHearsTheSoundLayerAnswerAsTheSessionDid) {
  ScratchDir dir;
  const std::string text = sessionClosedOnGameOver();
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse(text, false, replay, error)) << error;
  ASSERT_NE(text.find(" s+"), std::string::npos) << "no track opened";

  // Played back on silent audio, which opens nothing, the game still hears the
  // tracks open and ends the same.
  const Simulation::Result result = Simulation::play(replay);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.scene, "Game");
  EXPECT_EQ(result.checksum, replay.endChecksum);
  EXPECT_EQ(result.draws, replay.endDraws);

  // Read as the older format that kept no answers, it does not: the case mended.
  replay.version = 1;
  EXPECT_NE(Simulation::play(replay).checksum, replay.endChecksum);
}

TEST(Replay, AnOlderReplayWithoutAnswersStillPlays) {
  AutopilotRun session(9, 0.3);
  std::string old = session.text;
  old.replace(0, old.find('\n'), "dezudodi-replay 1");
  for (const char* answer : {" s-", " s+"})
    for (std::size_t at = old.find(answer); at != std::string::npos; at = old.find(answer)) old.erase(at, 3);
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse(old, false, replay, error)) << error;
  EXPECT_FALSE(replay.recordsAnswers());
  EXPECT_EQ(Simulation::play(replay).line(), session.result.line());
  // A version 1 file holds no answers.
  const std::size_t firstFrameEnd = old.find('\n', old.find("scores ")) + 1;
  ASSERT_FALSE(Replay::parse(old.insert(old.find('\n', firstFrameEnd), " s+"), false, replay, error));
  EXPECT_NE(error.find("line 4: not a frame"), std::string::npos) << error;
}

// A tampered copy of a good replay.
struct Damage {
  const char* what;
  std::string (*apply)(const std::string&);
  const char* reason;  // part of the message
};

std::string cutInHalf(const std::string& t) {
  return t.substr(0, t.size() / 2);
}
std::string dropLastByte(const std::string& t) {
  return t.substr(0, t.size() - 1);
}
std::string cutMidLine(const std::string& t) {
  return t.substr(0, t.find('\n', t.find("scores ")) + 3);
}
std::string dropEndLine(const std::string& t) {
  return t.substr(0, t.rfind("end "));
}
std::string headerOnly(const std::string& t) {
  return t.substr(0, t.find('\n') + 1);
}
std::string empty(const std::string&) {
  return "";
}
std::string binary(const std::string& t) {
  return std::string(
             "\x7f"
             "ELF\0\0",
             6) +
         t;
}
std::string newerVersion(const std::string& t) {
  return "dezudodi-replay " + std::to_string(Replay::kVersion + 1) + t.substr(t.find('\n'));
}
std::string badSeed(const std::string& t) {
  std::string s = t;
  return s.replace(s.find("seed ") + 5, 1, "x");
}
std::string shortTable(const std::string& t) {
  std::string s = t;
  return s.erase(s.find("scores ") + 7, 2);
}
std::string unknownKey(const std::string& t) {
  std::string s = t;
  return s.insert(s.find('\n', s.find("scores ")), "\n16,0 k999+");
}
std::string badToken(const std::string& t) {
  std::string s = t;
  return s.insert(s.find('\n', s.find("scores ")), "\n16,0 z");
}
std::string tooManyFrames(const std::string& t) {
  std::string s = t;
  const std::string most = std::to_string(Replay::kMaxFrames);
  return s.insert(s.find('\n', s.find("scores ")) + 1, "16,0\n*" + most + "\n*" + most + "\n");
}
std::string hugeRepeat(const std::string& t) {
  std::string s = t;
  return s.insert(s.find('\n', s.find("scores ")) + 1, "16,0\n*99999999999\n");
}
// Lines of `perLine` copies of `item`, enough of them to hold one more than `most`,
// each line well within every other bound.
std::string crowdedLines(const std::string& t, const char* first, const char* item, std::uint64_t most) {
  constexpr std::uint64_t kPerLine = 256;
  std::string line = first;
  for (std::uint64_t i = 0; i < kPerLine; ++i) line += item;
  line += '\n';
  std::string lines;
  for (std::uint64_t held = 0; held <= most; held += kPerLine) lines += line;
  std::string s = t;
  return s.insert(s.find('\n', s.find("scores ")) + 1, lines);
}
std::string tooManyEvents(const std::string& t) {
  return crowdedLines(t, "0", " q", Replay::kMaxEvents);
}
std::string tooManyReadings(const std::string& t) {
  return crowdedLines(t, "0", ",0", Replay::kMaxReadings);
}
std::string tooManyAnswers(const std::string& t) {
  return crowdedLines(t, "0", " s+", Replay::kMaxAnswers);
}
std::string extraFrame(const std::string& t) {
  std::string s = t;
  return s.insert(s.rfind("end "), "16,0\n");
}
std::string textAfterEnd(const std::string& t) {
  return t + "16,0\n";
}

const Damage kDamages[] = {
    {"cut in half", cutInHalf, "truncated"},
    {"last byte lost", dropLastByte, "cut short"},
    {"cut mid-line", cutMidLine, "the last line is cut short (the session did not finish writing; --partial"},
    {"no end line", dropEndLine, "truncated"},
    {"header only", headerOnly, "seed"},
    {"empty file", empty, "not a replay"},
    {"binary", binary, "not a replay"},
    {"newer version", newerVersion, "version 3 is not supported"},
    {"bad seed", badSeed, "seed"},
    {"short table", shortTable, "scores"},
    {"key out of range", unknownKey, "not a frame"},
    {"unknown token", badToken, "not a frame"},
    {"absurd repeat", hugeRepeat, "not a frame"},
    {"more frames than a day holds", tooManyFrames, "frames, more than any session holds"},
    {"a frame slipped in", extraFrame, "frames but the file holds"},
    // Within the bytes a file may hold, more than the reader may be made to keep.
    {"more input than a session holds", tooManyEvents, "input events, more than any session holds"},
    {"more clock readings than a session holds", tooManyReadings, "clock readings, more than any session holds"},
    {"more answers than a session holds", tooManyAnswers, "answers of the sound layer, more than any session holds"},
    {"text after the end", textAfterEnd, "after the end line"},
};

TEST(Replay, DamagedFilesAreRefusedWithAReason) {
  AutopilotRun session(9, 0.3);
  for (const Damage& damage : kDamages) {
    Replay replay;
    std::string error;
    EXPECT_FALSE(Replay::parse(damage.apply(session.text), false, replay, error)) << damage.what;
    EXPECT_NE(error.find(damage.reason), std::string::npos) << damage.what << ": " << error;
  }
}

TEST(Replay, LinesEndingInCrLfReadAsTheSame) {
  AutopilotRun session(9, 0.3);
  std::string crlf;
  for (char c : session.text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse(crlf, false, replay, error)) << error;
  EXPECT_EQ(Simulation::play(replay).line(), session.result.line());
}

TEST(Replay, APartialReplayPlaysWhatWasWritten) {
  AutopilotRun session(9, 0.3);
  const std::string cut = session.text.substr(0, session.text.size() * 2 / 3);
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse(cut, true, replay, error)) << error;
  EXPECT_FALSE(replay.ended);
  EXPECT_LT(replay.frameCount, session.result.frames);
  const Simulation::Result result = Simulation::play(replay);
  EXPECT_EQ(result.frames, replay.frameCount);
  EXPECT_EQ(result.error, "");
}

TEST(Replay, APlaybackStoppedAtAFrameIsTheSameGameUpToThere) {
  AutopilotRun session(9, 0.3);
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse(session.text, false, replay, error)) << error;
  const Simulation::Result first = Simulation::play(replay, nullptr, nullptr, nullptr, 200);
  const Simulation::Result again = Simulation::play(replay, nullptr, nullptr, nullptr, 200);
  EXPECT_EQ(first.frames, 200u);
  EXPECT_TRUE(first.cut);
  EXPECT_EQ(first.error, "");
  EXPECT_EQ(again.line(), first.line());
  EXPECT_NE(first.draws, session.result.draws);
  // A limit at or beyond the recording's end plays it all, compared as usual.
  const Simulation::Result whole = Simulation::play(replay, nullptr, nullptr, nullptr, replay.frameCount);
  EXPECT_FALSE(whole.cut);
  EXPECT_EQ(whole.line(), session.result.line());
}

TEST(Replay, PlaybackThatDisagreesWithTheRecordingSaysSo) {
  AutopilotRun session(7, 0.5);
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse(session.text, false, replay, error)) << error;
  replay.seed = 8;  // another game entirely
  const Simulation::Result result = Simulation::play(replay);
  EXPECT_NE(result.checksum, replay.endChecksum);
}

// The recorder between the Engine and a scripted machine.
struct RecorderWorld {
  ScratchDir dir;
  ScriptedPlatform machine;
  ReplayRecorder recorder{machine};
};

TEST(ReplayRecorder, KeepsTheNetInputOfEachPollAndTheClock) {
  RecorderWorld world;
  ASSERT_TRUE(world.recorder.open("r.replay", "", 1, g_defaultScores));
  InputEvent event;
  world.machine.setTicks(40);
  world.recorder.ticks();
  // Pressed and released in one poll: the release is what the Engine is left with.
  world.machine.keyDown(97);
  world.machine.keyUp(97);
  world.machine.buttonDown(3);
  world.machine.buttonDown(9);  // no byte for it: nothing to keep
  world.machine.moveMouse(100, 200);
  while (world.recorder.pollEvent(event)) {
  }
  world.machine.advance(17);
  world.recorder.ticks();
  world.recorder.ticks();
  world.machine.requestClose();
  while (world.recorder.pollEvent(event)) {
  }
  world.recorder.finish(0x1234, 0x5678);
  const std::string text = readFile("r.replay");
  EXPECT_NE(text.find("\n40 k97- b3+ m50,140\n17,0 q\nend . 2 0000000000001234 0000000000005678\n"),
            std::string::npos)
      << text;
}

// What a session leaves in "last.replay" or "previous.replay" before the next starts.
enum class Left { kNothing, kEmpty, kNoFrames, kUnfinished, kFinished, kFinishedCrlf };

std::string replayText(Left left) {
  const std::string header =
      "dezudodi-replay 2\nseed 1\nscores " + Replay::encodeScores(g_defaultScores) + "\n";
  switch (left) {
    case Left::kNothing:
    case Left::kEmpty:
      return "";
    case Left::kNoFrames:
      return header;
    case Left::kUnfinished:
      return header + "16,0\n*40\n16,0 k97+\n16,";
    case Left::kFinished:
      return header + "16,0\nend . 1 0000000000000001 0000000000000002\n";
    case Left::kFinishedCrlf:
      return header + "16,0\r\nend . 1 0000000000000001 0000000000000002\r\n";
  }
  return "";
}

void leave(const char* path, Left left) {
  if (left != Left::kNothing) std::ofstream(path, std::ios::binary) << replayText(left);
}

struct Rotation {
  const char* what;
  Left last;
  Left previous;
  bool rotated;  // whether the old "last.replay" became "previous.replay"
};

const Rotation kRotations[] = {
    {"finished over finished", Left::kFinished, Left::kFinished, true},
    {"finished over nothing", Left::kFinished, Left::kNothing, true},
    {"finished with CRLF", Left::kFinishedCrlf, Left::kFinished, true},
    {"unfinished over nothing", Left::kUnfinished, Left::kNothing, true},
    {"unfinished over unfinished", Left::kUnfinished, Left::kUnfinished, true},
    {"unfinished over finished", Left::kUnfinished, Left::kFinished, false},
    {"empty over finished", Left::kEmpty, Left::kFinished, false},
    {"empty over nothing", Left::kEmpty, Left::kNothing, false},
    {"header only over unfinished", Left::kNoFrames, Left::kUnfinished, false},
};

TEST(ReplayRecorder, KeepsThePreviousReplayUnlessTheLastHoldsLess) {
  for (const Rotation& rotation : kRotations) {
    RecorderWorld world;
    leave("last.replay", rotation.last);
    leave("previous.replay", rotation.previous);
    ASSERT_TRUE(world.recorder.open("last.replay", "previous.replay", 1, g_defaultScores)) << rotation.what;
    world.recorder.finish(0, 0);
    const bool previousExists = std::ifstream("previous.replay").good();
    if (rotation.rotated) {
      EXPECT_EQ(readFile("previous.replay"), replayText(rotation.last)) << rotation.what;
    } else {
      EXPECT_EQ(previousExists, rotation.previous != Left::kNothing) << rotation.what;
      if (previousExists) {
        EXPECT_EQ(readFile("previous.replay"), replayText(rotation.previous)) << rotation.what;
      }
    }
    EXPECT_EQ(readFile("last.replay").rfind("dezudodi-replay 2\n", 0), 0u) << rotation.what;
  }
}

TEST(ReplayRecorder, TheFileHoldsEverySecondOfTheSessionWhileItRuns) {
  RecorderWorld world;
  ASSERT_TRUE(world.recorder.open("last.replay", "", 1, g_defaultScores));
  InputEvent event;
  // Idle frames, then a key: what a kill at any moment leaves is what --partial plays.
  for (int frame = 1; frame <= 400; ++frame) {
    world.machine.advance(16);
    world.recorder.ticks();
    world.recorder.ticks();
    if (frame % 100 == 0) world.machine.keyDown(97);
    while (world.recorder.pollEvent(event)) {
    }
    if (frame % 70 != 0) continue;
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::parse(readFile("last.replay"), true, replay, error)) << frame << ": " << error;
    const std::uint64_t lagMilliseconds = 16 * (frame - replay.frameCount);
    EXPECT_LE(lagMilliseconds, ReplayRecorder::kFlushInterval + 16) << frame;
  }
  world.recorder.finish(0, 0);
}

TEST(ReplayRecorder, AFailingDiskTurnsRecordingOffAndTheGameGoesOn) {
  RecorderWorld world;
  world.recorder.sayWhenStopped();
  testing::internal::CaptureStderr();
  // Unwritable: the open fails quietly.
  EXPECT_FALSE(world.recorder.open("no/such/folder/r.replay", "", 1, g_defaultScores));
  // A full disk: the writes fail once the buffer is flushed.
  ASSERT_TRUE(world.recorder.open("/dev/full", "", 1, g_defaultScores));
  InputEvent event;
  for (int frame = 0; frame < 20000 && world.recorder.recording(); ++frame) {
    world.machine.advance(1 + frame % 7);  // no two frames alike, so every one is a line
    world.recorder.ticks();
    world.machine.keyDown(32 + frame % 90);
    int seen = 0;
    while (world.recorder.pollEvent(event)) ++seen;
    ASSERT_EQ(seen, 1);  // the events still reach the game
  }
  EXPECT_FALSE(world.recorder.recording());
  world.recorder.finish(0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "dezudodi: the replay stops here, /dev/full cannot be written: No space left on device\n");
}

}  // namespace
