// A gamepad plays as the keys and the mouse: its events, turned into theirs on the
// way in, leave the Engine's input exactly as the keys and buttons they stand for
// would, and a game played on the pad is recorded and plays back like any other.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/comforts/GamepadPlatform.h"
#include "engine/StandardPad.h"
#include "engine/headless/SilentAudio.h"
#include "replay/RecordedSession.h"
#include "replay/Replay.h"
#include "replay/Simulation.h"
#include "scenes/Game.h"
#include "scenes/ScoreTable.h"
#include "tests/unit/ScratchDir.h"

namespace {

constexpr int kFullThrow = pad::kFullThrow;
constexpr int kTriggerRest = 0;

InputEvent axis(int control, int value, int which = 0) {
  InputEvent event;
  event.type = InputEvent::kPadAxis;
  event.control = control;
  event.value = value;
  event.pad = which;
  return event;
}

InputEvent padButton(int control, bool down, int which = 0) {
  InputEvent event;
  event.type = down ? InputEvent::kPadButtonDown : InputEvent::kPadButtonUp;
  event.control = control;
  event.pad = which;
  return event;
}

InputEvent plug(int type, int which) {
  InputEvent event;
  event.type = type;
  event.pad = which;
  return event;
}

// An Engine whose input comes from a pad, beside the TestWorld's own, fed by keys.
struct PadWorld {
  ScriptedPlatform machine;
  GamepadPlatform pad{machine};
  RecordingGraphics graphics;
  RecordingAudio audio;
  Engine engine{pad, graphics, audio};

  void poll() { engine.pollInput(); }
  void send(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) machine.push(event);
    poll();
  }
};

void expectSameInput(const Engine& pad, const Engine& keys, const std::string& what) {
  for (int k = 0; k < key::kCount; ++k)
    EXPECT_EQ(int(pad.keyState[k]), int(keys.keyState[k])) << what << ": key " << k;
  for (int b = 0; b < button::kCount; ++b)
    EXPECT_EQ(int(pad.buttonState[b]), int(keys.buttonState[b])) << what << ": button " << b;
  EXPECT_EQ(pad.mouseX(), keys.mouseX()) << what;
  EXPECT_EQ(pad.mouseY(), keys.mouseY()) << what;
}

TEST(Gamepad, EachControlGivesTheInputOfWhatItStandsFor) {
  struct Case {
    const char* what;
    std::vector<InputEvent> pad;
    std::function<void(ScriptedPlatform&)> keys;
  };
  const std::vector<Case> cases = {
      {"left stick left",
       {axis(pad::kLeftStickX, -kFullThrow)},
       [](ScriptedPlatform& p) { p.keyDown(key::kLeft); }},
      {"left stick right",
       {axis(pad::kLeftStickX, kFullThrow)},
       [](ScriptedPlatform& p) { p.keyDown(key::kRight); }},
      {"left stick up",
       {axis(pad::kLeftStickY, -kFullThrow)},
       [](ScriptedPlatform& p) { p.keyDown(key::kUp); }},
      {"left stick down and left",
       {axis(0, -20000), axis(1, 20000)},
       [](ScriptedPlatform& p) {
         p.keyDown(key::kLeft);
         p.keyDown(key::kDown);
       }},
      {"direction pad right",
       {padButton(pad::kDirectionRight, true)},
       [](ScriptedPlatform& p) { p.keyDown(key::kRight); }},
      {"direction pad down",
       {padButton(pad::kDirectionDown, true)},
       [](ScriptedPlatform& p) { p.keyDown(key::kDown); }},
      {"direction pad up and left",
       {padButton(pad::kDirectionUp, true), padButton(pad::kDirectionLeft, true)},
       [](ScriptedPlatform& p) {
         p.keyDown(key::kUp);
         p.keyDown(key::kLeft);
       }},
      {"right trigger",
       {axis(pad::kRightTrigger, kFullThrow)},
       [](ScriptedPlatform& p) { p.buttonDown(button::kRight); }},
      {"left trigger",
       {axis(pad::kLeftTrigger, kFullThrow)},
       [](ScriptedPlatform& p) { p.buttonDown(button::kRight); }},
      {"right shoulder",
       {padButton(pad::kRightShoulder, true)},
       [](ScriptedPlatform& p) { p.buttonDown(button::kRight); }},
      {"south button",
       {padButton(pad::kSouth, true)},
       [](ScriptedPlatform& p) { p.buttonDown(button::kLeft); }},
      {"start", {padButton(pad::kStart, true)}, [](ScriptedPlatform& p) { p.keyDown(key::kPause); }},
      {"back", {padButton(pad::kBack, true)}, [](ScriptedPlatform& p) { p.keyDown(key::kEscape); }},
      // At rest, or nearly: nothing at all.
      {"left stick in its dead zone", {axis(0, 8000), axis(1, -8000)}, [](ScriptedPlatform&) {}},
      {"triggers at rest",
       {axis(pad::kLeftTrigger, kTriggerRest), axis(pad::kRightTrigger, kTriggerRest)},
       [](ScriptedPlatform&) {}},
      {"buttons no one uses",
       {padButton(pad::kEast, true), padButton(pad::kWest, true), padButton(pad::kNorth, true),
        padButton(pad::kGuide, true), padButton(pad::kLeftStickPress, true),
        padButton(pad::kRightStickPress, true)},
       [](ScriptedPlatform&) {}},
  };
  for (const Case& c : cases) {
    PadWorld pad;
    pad.send(c.pad);
    TestWorld keys;
    c.keys(keys.platform);
    keys.poll();
    expectSameInput(pad.engine, keys.engine, c.what);
  }
}

TEST(Gamepad, ReleasingAControlReleasesItsKeyOnlyWhenNothingElseHoldsIt) {
  PadWorld pad;
  // Pushed past the press threshold, eased back between the thresholds: still walking.
  pad.send({axis(pad::kLeftStickX, 20000)});
  EXPECT_TRUE(pad.engine.keyPressed(key::kRight));
  pad.send({axis(pad::kLeftStickX, 14000)});
  EXPECT_TRUE(pad.engine.keyDown(key::kRight));
  // The direction pad holds the same arrow: letting the stick go keeps it down.
  pad.send({padButton(pad::kDirectionRight, true), axis(pad::kLeftStickX, 0)});
  EXPECT_TRUE(pad.engine.keyDown(key::kRight));
  pad.send({padButton(pad::kDirectionRight, false)});
  EXPECT_FALSE(pad.engine.keyDown(key::kRight));
  // Swung straight across: one arrow up, the other down, in one poll.
  pad.send({axis(pad::kLeftStickX, 30000)});
  pad.send({axis(pad::kLeftStickX, -30000)});
  EXPECT_FALSE(pad.engine.keyDown(key::kRight));
  EXPECT_TRUE(pad.engine.keyPressed(key::kLeft));

  // Trigger and shoulder both shoot; the button comes up when the last lets go.
  pad.send({axis(pad::kRightTrigger, kFullThrow), padButton(pad::kLeftShoulder, true)});
  EXPECT_TRUE(pad.engine.buttonPressed(button::kRight));
  pad.send({axis(pad::kRightTrigger, kTriggerRest)});
  EXPECT_TRUE(pad.engine.buttonDown(button::kRight));
  pad.send({padButton(pad::kLeftShoulder, false)});
  EXPECT_FALSE(pad.engine.buttonDown(button::kRight));
}

TEST(Gamepad, ThePadUsedLastPlaysAndOnlyItsUnpluggingGoesOn) {
  PadWorld world;
  // Pad 1 walks right; pad 2's resting stick and a let-go button take nothing over.
  world.send(
      {plug(InputEvent::kPadAdded, 1), plug(InputEvent::kPadAdded, 2), axis(pad::kLeftStickX, 30000, 1)});
  EXPECT_TRUE(world.engine.keyDown(key::kRight));
  world.send({axis(pad::kLeftStickX, 100, 2), padButton(pad::kSouth, false, 2)});
  EXPECT_TRUE(world.engine.keyDown(key::kRight));
  EXPECT_EQ(world.pad.playingPad(), 1);
  // A press on pad 2: it plays, and what pad 1 held is let go.
  world.send({padButton(pad::kRightShoulder, true, 2)});
  EXPECT_EQ(world.pad.playingPad(), 2);
  EXPECT_FALSE(world.engine.keyDown(key::kRight));
  EXPECT_TRUE(world.engine.buttonDown(button::kRight));
  // Pad 1 now moves nothing until it is used again.
  world.send({axis(pad::kLeftStickX, 0, 1), axis(pad::kLeftStickX, 31000, 1)});
  EXPECT_EQ(world.pad.playingPad(), 1);
  EXPECT_FALSE(world.engine.buttonDown(button::kRight));
  EXPECT_TRUE(world.engine.keyDown(key::kRight));

  // Pad 2 unplugged: it was not playing, nothing goes on up.
  world.machine.push(plug(InputEvent::kPadRemoved, 2));
  InputEvent event;
  bool removalSeen = false;
  while (world.pad.pollEvent(event)) removalSeen = removalSeen || event.type == InputEvent::kPadRemoved;
  EXPECT_FALSE(removalSeen);
  // Pad 1 unplugged: its arrow is let go and the removal goes on up.
  world.machine.push(plug(InputEvent::kPadRemoved, 1));
  bool arrowLetGo = false;
  while (world.pad.pollEvent(event)) {
    removalSeen = removalSeen || event.type == InputEvent::kPadRemoved;
    arrowLetGo = arrowLetGo || (event.type == InputEvent::kKeyUp && event.key == key::kRight);
  }
  EXPECT_TRUE(removalSeen);
  EXPECT_TRUE(arrowLetGo);
  EXPECT_EQ(world.pad.playingPad(), GamepadPlatform::kNoPad);
}

TEST(Gamepad, TheRightStickMovesThePointerAtItsSpeedFromWhereverTheMouseLeftIt) {
  PadWorld pad;
  const auto frames = [&pad](int count) {
    for (int i = 0; i < count; ++i) {
      pad.machine.advance(20);
      pad.poll();
    }
  };
  // A stick resting in its dead zone moves nothing.
  pad.send({axis(pad::kRightStickX, 5000)});
  frames(10);
  EXPECT_EQ(pad.engine.mouseX(), Engine::kPointerStartX);

  // Full throw to the right for half a second: kAimSpeed / 2 units, give or take the
  // first poll, which only notes the push.
  pad.send({axis(pad::kRightStickX, kFullThrow)});
  frames(25);
  const int expected = Engine::kPointerStartX + static_cast<int>(GamepadPlatform::kAimSpeed * 0.5f);
  EXPECT_NEAR(pad.engine.mouseX(), expected, 2);
  EXPECT_EQ(pad.engine.mouseY(), Engine::kPointerStartY);

  // It stops at the edge of the screen.
  frames(100);
  EXPECT_EQ(pad.engine.mouseX(), 319);

  // The mouse puts the pointer elsewhere; pushing up carries on from there.
  pad.send({axis(pad::kRightStickX, 0)});
  pad.machine.moveMouse(Engine::windowX(100), Engine::windowY(100));
  pad.poll();
  pad.send({axis(pad::kRightStickY, -kFullThrow)});
  frames(5);
  EXPECT_EQ(pad.engine.mouseX(), 100);
  EXPECT_GT(pad.engine.mouseY(), 100);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A whole session played on the pad through the recorder: the stick aims at "play
// game" and the south button clicks it; then the marine walks, aims and shoots,
// pauses with start and goes on, and gives up with back.
TEST(GamepadReplay, AGamePlayedOnThePadPlaysBackToTheSameChecksums) {
  ScratchDir dir;
  ScriptedPlatform machine;
  GamepadPlatform pad(machine);
  SilentAudio silence;
  int gamesSeen = 0;
  {
    RecordedSession session(pad, nullptr, silence);
    ASSERT_TRUE(session.start("pad.replay", "", 5));
    const auto frame = [&](const std::vector<InputEvent>& events) {
      for (const InputEvent& event : events) machine.push(event);
      machine.advance(17);
      session.runFrame();
      if (g_game != nullptr) gamesSeen = 1;
    };
    // Aim down at "play game" (60 units below the pointer's start) and click it.
    frame({axis(pad::kRightStickY, kFullThrow)});
    while (g_engine->mouseY() > 62) frame({});
    frame({axis(pad::kRightStickY, 0), padButton(pad::kSouth, true)});
    frame({padButton(pad::kSouth, false)});
    frame({});
    ASSERT_NE(g_game, nullptr) << "the click on \"play game\" did not start a game";

    // Six seconds into the game: walk about, aim round and shoot.
    const int walks[] = {-kFullThrow, kFullThrow};
    for (int second = 0; second < 6; ++second) {
      frame({axis(pad::kLeftStickX, walks[second % 2]), axis(pad::kRightStickX, 20000),
             axis(pad::kRightTrigger, kFullThrow)});
      for (int i = 0; i < 58; ++i) frame({});
      frame({axis(pad::kRightStickX, -20000), axis(pad::kRightTrigger, kTriggerRest)});
    }
    frame({padButton(pad::kStart, true)});
    frame({padButton(pad::kStart, false)});
    EXPECT_TRUE(g_game->paused);
    for (int i = 0; i < 30; ++i) frame({});
    frame({padButton(pad::kStart, true)});
    frame({padButton(pad::kStart, false)});
    EXPECT_FALSE(g_game->paused);
    frame({padButton(pad::kBack, true)});
    frame({padButton(pad::kBack, false)});
    for (int i = 0; i < 90; ++i) frame({});
    EXPECT_EQ(g_game->state, Game::kGameOver);
    machine.requestClose();
    frame({});
    session.finish();
  }
  ASSERT_EQ(gamesSeen, 1);

  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse(readFile("pad.replay"), false, replay, error)) << error;
  const Simulation::Result again = Simulation::play(replay);
  EXPECT_EQ(again.error, "");
  EXPECT_EQ(again.frames, replay.frameCount);
  EXPECT_EQ(again.checksum, replay.endChecksum);
  EXPECT_EQ(again.draws, replay.endDraws);
}

}  // namespace
