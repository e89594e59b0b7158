// Replays: a recorded session plays back to the same game, damaged files are
// refused with a reason, and recording never gets in the game's way.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/ScriptedPlatform.h"
#include "replay/Replay.h"
#include "replay/ReplayPlatform.h"
#include "replay/ReplayRecorder.h"
#include "replay/Simulation.h"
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
struct RecordedSession {
  ScratchDir dir;
  Simulation::Result result;
  std::string text;
  explicit RecordedSession(unsigned seed, double minutes = 1.5) {
    result = Simulation::autopilot(seed, minutes, "session.replay");
    text = readFile("session.replay");
  }
};

TEST(Replay, AutopilotSessionPlaysBackToTheSameGameAndDrawing) {
  RecordedSession session(7);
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
  RecordedSession session(12, 0.5);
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
  RecordedSession session(5, 0.5);
  std::size_t lines = 0;
  for (char c : session.text) lines += c == '\n';
  EXPECT_NE(session.text.find("\n*"), std::string::npos);
  EXPECT_LT(lines, session.result.frames / 2);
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
  return "dezudodi-replay 2" + t.substr(t.find('\n'));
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
std::string hugeRepeat(const std::string& t) {
  std::string s = t;
  return s.insert(s.find('\n', s.find("scores ")) + 1, "16,0\n*99999999999\n");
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
    {"no end line", dropEndLine, "truncated"},
    {"header only", headerOnly, "seed"},
    {"empty file", empty, "not a replay"},
    {"binary", binary, "not a replay"},
    {"newer version", newerVersion, "version 2 is not supported"},
    {"bad seed", badSeed, "seed"},
    {"short table", shortTable, "scores"},
    {"key out of range", unknownKey, "not a frame"},
    {"unknown token", badToken, "not a frame"},
    {"absurd repeat", hugeRepeat, "not a frame"},
    {"a frame slipped in", extraFrame, "frames but the file holds"},
    {"text after the end", textAfterEnd, "after the end line"},
};

TEST(Replay, DamagedFilesAreRefusedWithAReason) {
  RecordedSession session(9, 0.3);
  for (const Damage& damage : kDamages) {
    Replay replay;
    std::string error;
    EXPECT_FALSE(Replay::parse(damage.apply(session.text), false, replay, error)) << damage.what;
    EXPECT_NE(error.find(damage.reason), std::string::npos) << damage.what << ": " << error;
  }
}

TEST(Replay, APartialReplayPlaysWhatWasWritten) {
  RecordedSession session(9, 0.3);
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

TEST(Replay, PlaybackThatDisagreesWithTheRecordingSaysSo) {
  RecordedSession session(7, 0.5);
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

TEST(ReplayRecorder, KeepsThePreviousReplay) {
  RecorderWorld world;
  std::ofstream("last.replay") << "the one before";
  ASSERT_TRUE(world.recorder.open("last.replay", "previous.replay", 1, g_defaultScores));
  world.recorder.finish(0, 0);
  EXPECT_EQ(readFile("previous.replay"), "the one before");
  EXPECT_EQ(readFile("last.replay").rfind("dezudodi-replay 1\n", 0), 0u);
}

TEST(ReplayRecorder, AFailingDiskTurnsRecordingOffAndTheGameGoesOn) {
  RecorderWorld world;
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
}

}  // namespace
