// Real gamepads as SDL 2 reports them, with SDL's virtual joystick as the pad: each
// control of a standard pad reaches the game as the key, button or pointer it stands
// for; a pad plugged in during a game plays, and unplugged pauses it; and a game played
// on the pad is recorded and plays back to the same checksums.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "VirtualPad.h"
#include "app/comforts/ComfortPlatform.h"
#include "app/comforts/GamepadPlatform.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Keys.h"
#include "engine/Random.h"
#include "engine/Window.h"
#include "engine/desktop/SdlPlatform.h"
#include "engine/headless/RecordingAudio.h"
#include "engine/headless/RecordingGraphics.h"
#include "engine/headless/SilentAudio.h"
#include "replay/RecordedSession.h"
#include "replay/Replay.h"
#include "replay/Simulation.h"
#include "scenes/Game.h"
#include "scenes/ScoreTable.h"
#include "tests/unit/ScratchDir.h"

namespace {

// Each frame updates the game by this fixed step, however many milliseconds the stepped clock
// moved.
constexpr float kStep = 1.0f / 32;  // s
// The largest Sint16 axis value, a stick pushed all the way; the tests use its negative, -32767,
// for the other way.
constexpr int kFullThrow = 32767;

// A window that is never full screen and refuses to become so, which lets the comfort layer run
// with no display.
class NoWindow : public Window {
 public:
  bool fullScreen() const override { return false; }
  bool setFullScreen(bool) override { return false; }
  void capturePointer(bool) override {}
};

// SDL's events, on a clock the test moves: frames are as long as the test says,
// however fast the machine runs them.
class SteppedSdl : public Platform {
 public:
  // Events still come from SDL, so the virtual pad's real events reach the game; only the clock is
  // the test's.
  bool pollEvent(InputEvent& event) override { return sdl.pollEvent(event); }
  std::uint32_t ticks() override { return now; }
  SdlPlatform sdl;
  std::uint32_t now = 1000;
};

// SetUp resets the globals the game reads (next scene, campaign, score table, random seed and
// count), so each test starts from the same state.
class Pads : public ::testing::Test {
 protected:
  void SetUp() override {
    // No display is needed: the pads are SDL's own, and no window opens.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SdlPlatform::openGamepads("");
    g_running = true;
    g_nextScene = scene_code::kMenu;
    g_sovietCampaign = false;
    // Restored from the defaults, so scores that one test leaves in the table do not reach the
    // next.
    std::memcpy(g_scores, g_defaultScores, sizeof g_scores);
    Random::seed(1);
    Random::resetCount();
  }
  void TearDown() override {
    // The engine pointer is cleared before SDL shuts down.
    g_engine = nullptr;
    SdlPlatform::shutDown();
  }
};

// An Engine reading a pad through SDL, as the game does (the comforts on top).
struct PadWorld {
  SteppedSdl machine;
  GamepadPlatform pads{machine};
  NoWindow window;
  RecordingAudio audio;
  ComfortPlatform comforts{pads, window, audio, Settings(), nullptr, nullptr};
  RecordingGraphics graphics;
  Engine engine{comforts, graphics, audio};
  std::unique_ptr<Game> game;

  // Set here so that a Game created later finds this engine.
  PadWorld() { g_engine = &engine; }
  ~PadWorld() {
    // The game is destroyed while g_engine still points at this engine.
    game.reset();
    g_engine = nullptr;
  }
  // One frame: move the clock on, poll input through the platform layers, then update the game by
  // one fixed step if there is a game.
  void frame(std::uint32_t milliseconds = 31) {
    machine.now += milliseconds;
    engine.pollInput();
    if (game) game->update(kStep);
  }
};

TEST_F(Pads, EachControlOfAStandardPadReachesTheGameAsWhatItStandsFor) {
  struct Case {
    const char* what;
    std::function<void(VirtualPad&)> use;
    std::function<bool(const Engine&)> seen;
  };
  // Each helper returns either a use that acts on the pad or a seen check that reads the engine
  // afterwards.
  const auto button = [](SDL_GameControllerButton b) { return [b](VirtualPad& pad) { pad.press(b, true); }; };
  const auto axis = [](SDL_GameControllerAxis a, int value) {
    return [a, value](VirtualPad& pad) { pad.move(a, value); };
  };
  const auto key = [](int k) { return [k](const Engine& e) { return e.keyDown(k); }; };
  const auto mouse = [](int b) { return [b](const Engine& e) { return e.buttonDown(b); }; };
  // At rest means no key or mouse button down and the pointer still at its start; both loops skip
  // index 0.
  const auto nothing = [](const Engine& e) {
    for (int k = 1; k < key::kCount; ++k)
      if (e.keyDown(k)) return false;
    for (int b = 1; b < button::kCount; ++b)
      if (e.buttonDown(b)) return false;
    return e.mouseX() == Engine::kPointerStartX && e.mouseY() == Engine::kPointerStartY;
  };
  // Controls with no job must leave everything at rest. The stick nudged to 3000 of 32767 must not
  // count, and neither must a trigger at -30000, only just above its rest of -32768.
  const Case cases[] = {
      {"south", button(SDL_CONTROLLER_BUTTON_A), mouse(button::kLeft)},
      {"east", button(SDL_CONTROLLER_BUTTON_B), nothing},
      {"west", button(SDL_CONTROLLER_BUTTON_X), nothing},
      {"north", button(SDL_CONTROLLER_BUTTON_Y), nothing},
      {"back", button(SDL_CONTROLLER_BUTTON_BACK), key(key::kEscape)},
      {"guide", button(SDL_CONTROLLER_BUTTON_GUIDE), nothing},
      {"start", button(SDL_CONTROLLER_BUTTON_START), key(key::kPause)},
      {"left stick pressed", button(SDL_CONTROLLER_BUTTON_LEFTSTICK), nothing},
      {"right stick pressed", button(SDL_CONTROLLER_BUTTON_RIGHTSTICK), nothing},
      {"left shoulder", button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), mouse(button::kRight)},
      {"right shoulder", button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), mouse(button::kRight)},
      {"direction pad up", button(SDL_CONTROLLER_BUTTON_DPAD_UP), key(key::kUp)},
      {"direction pad down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), key(key::kDown)},
      {"direction pad left", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), key(key::kLeft)},
      {"direction pad right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), key(key::kRight)},
      {"left stick left", axis(SDL_CONTROLLER_AXIS_LEFTX, -kFullThrow), key(key::kLeft)},
      {"left stick right", axis(SDL_CONTROLLER_AXIS_LEFTX, kFullThrow), key(key::kRight)},
      {"left stick up", axis(SDL_CONTROLLER_AXIS_LEFTY, -kFullThrow), key(key::kUp)},
      {"left stick down", axis(SDL_CONTROLLER_AXIS_LEFTY, kFullThrow), key(key::kDown)},
      {"left stick barely off centre", axis(SDL_CONTROLLER_AXIS_LEFTX, 3000), nothing},
      {"right stick right", axis(SDL_CONTROLLER_AXIS_RIGHTX, kFullThrow),
       [](const Engine& e) { return e.mouseX() > Engine::kPointerStartX; }},
      {"right stick up", axis(SDL_CONTROLLER_AXIS_RIGHTY, -kFullThrow),
       [](const Engine& e) { return e.mouseY() > Engine::kPointerStartY; }},
      {"left trigger", axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kFullThrow), mouse(button::kRight)},
      {"right trigger", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFullThrow), mouse(button::kRight)},
      {"a trigger touched", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -30000), nothing},
  };
  for (const Case& c : cases) {
    // A fresh world and pad for each case, so nothing held in one case carries into the next; the
    // pad unplugs when the iteration ends.
    PadWorld world;
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    // This first frame lets the engine see the pad arrive; the use then gets three frames to take
    // effect.
    world.frame();
    EXPECT_TRUE(nothing(world.engine)) << c.what << ": a pad at rest does something";
    c.use(pad);
    for (int i = 0; i < 3; ++i) world.frame();
    EXPECT_TRUE(c.seen(world.engine)) << c.what;
  }
}

TEST_F(Pads, APadPluggedInDuringAGamePlaysAndUnpluggedPausesIt) {
  PadWorld world;
  // Here the world has a running game, so plugging and unplugging reach its pause.
  Game& game = *(world.game = std::make_unique<Game>());
  world.frame();
  {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    world.frame();  // the game hears of the pad
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    world.frame();
    world.frame();
    EXPECT_TRUE(world.engine.keyDown(key::kRight));
    EXPECT_FALSE(game.paused);
    // Two frames after the unplug, the held arrow must be released and the game paused.
    pad.unplug();
    world.frame();
    world.frame();
    EXPECT_FALSE(world.engine.keyDown(key::kRight)) << "the unplugged pad's arrow is still held";
    EXPECT_TRUE(game.paused);
  }
  // Plugged in again, its start goes on with the game.
  VirtualPad again;
  ASSERT_TRUE(again.attached());
  world.frame();
  // Start is pressed and released on separate frames, as a click.
  again.press(SDL_CONTROLLER_BUTTON_START, true);
  world.frame();
  again.press(SDL_CONTROLLER_BUTTON_START, false);
  world.frame();
  world.frame();
  EXPECT_FALSE(game.paused);
}

// A mapping SDL cannot know: a pad made up for the test.
constexpr const char* kMadeUpGuid = "03000000aaaa0000bbbb000000000000";

// Asks SDL for the mapping it holds for the made-up GUID and checks that the mapping carries the
// pad's name; the returned string is freed with SDL_free.
bool madeUpPadMapped() {
  char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kMadeUpGuid));
  const bool found = mapping != nullptr && std::strstr(mapping, "Made-up Pad") != nullptr;
  SDL_free(mapping);
  return found;
}

TEST_F(Pads, MappingsFromTheEnvironmentAndTheFileAreTakenAndGarbledLinesToldOf) {
  ScratchDir dir;
  const std::string mapping =
      std::string(kMadeUpGuid) + ",Made-up Pad,a:b1,b:b0,leftx:a0,lefty:a1,platform:Linux,";
  {
    std::ofstream file("gamecontrollerdb.txt");
    file << "# kept by the player\n\nnot a mapping at all\n" << mapping << "\n";
  }
  // Set before opening and unset after, so the garbled mapping stays within this test.
  setenv("SDL_GAMECONTROLLERCONFIG", "garbled,", 1);
  testing::internal::CaptureStderr();
  SdlPlatform::openGamepads("gamecontrollerdb.txt");
  const std::string said = testing::internal::GetCapturedStderr();
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  EXPECT_NE(said.find("SDL_GAMECONTROLLERCONFIG: line 1 is not a gamepad mapping"), std::string::npos)
      << said;
  EXPECT_NE(said.find("gamecontrollerdb.txt: line 3 is not a gamepad mapping"), std::string::npos) << said;
  EXPECT_EQ(said.find("line 4"), std::string::npos) << said;
  EXPECT_TRUE(madeUpPadMapped());
}

// A missing file, an empty name and a folder must all pass without a word, and a pad must still
// attach.
TEST_F(Pads, AMissingOrUnreadableMappingFileIsNoMatter) {
  ScratchDir dir;
  testing::internal::CaptureStderr();
  SdlPlatform::openGamepads("no-such-file.txt");
  SdlPlatform::openGamepads("");
  std::filesystem::create_directory("a-folder");
  SdlPlatform::openGamepads("a-folder");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  VirtualPad pad;
  EXPECT_TRUE(pad.attached());
}

std::string readFile(const std::string& path) {
  // Read in binary, so the recording's bytes reach the parser as they were written.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A session played on the pad through the recorder: the stick aims at "play game"
// and the south button clicks it; the marine walks, aims and shoots; start pauses
// and goes on; back gives up.
TEST_F(Pads, AGamePlayedOnThePadPlaysBackToTheSameChecksums) {
  ScratchDir dir;
  SteppedSdl machine;
  GamepadPlatform pads(machine);
  SilentAudio silence;
  VirtualPad pad;
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  {
    RecordedSession session(pads, nullptr, silence);
    // The recorder writes to pad.replay inside the scratch directory.
    ASSERT_TRUE(session.start("pad.replay", "", 5));
    // Each frame of the session moves the clock 17 ms before running it.
    const auto frame = [&] {
      machine.now += 17;
      session.runFrame();
    };
    // A click holds the button for one frame and releases it on the next.
    const auto click = [&](SDL_GameControllerButton b) {
      pad.press(b, true);
      frame();
      pad.press(b, false);
      frame();
    };
    frame();  // the game hears of the pad
    pad.move(SDL_CONTROLLER_AXIS_RIGHTY, kFullThrow);
    // The stick stays held until the pointer's Y is 62 or less, for at most 200 frames.
    for (int i = 0; i < 200 && g_engine->mouseY() > 62; ++i) frame();
    pad.move(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    click(SDL_CONTROLLER_BUTTON_A);
    frame();
    ASSERT_NE(g_game, nullptr) << "the click on \"play game\" did not start a game";

    // Four 60-frame rounds walk left and right by turns. For 59 frames the marine aims right with
    // the trigger held, then on the last frame aims left with the trigger back at rest.
    for (int second = 0; second < 4; ++second) {
      pad.move(SDL_CONTROLLER_AXIS_LEFTX, second % 2 == 0 ? -kFullThrow : kFullThrow);
      pad.move(SDL_CONTROLLER_AXIS_RIGHTX, 20000);
      pad.move(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kFullThrow);
      for (int i = 0; i < 59; ++i) frame();
      pad.move(SDL_CONTROLLER_AXIS_RIGHTX, -20000);
      pad.move(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
      frame();
    }
    pad.move(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.move(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    click(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(g_game->paused);
    click(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(g_game->paused);
    // Back gives up; 90 frames leave time to reach game over.
    click(SDL_CONTROLLER_BUTTON_BACK);
    for (int i = 0; i < 90; ++i) frame();
    EXPECT_EQ(g_game->state, Game::kGameOver);
    // Closed as a window manager closes it: the quit is in the recording.
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    // The quit goes through SDL's queue, so the recorder sees it as it sees any other event.
    SDL_PushEvent(&quit);
    frame();
    session.finish();
  }

  Replay replay;
  std::string error;
  // The recording is parsed whole (not partial), and replaying it must match its frame count, end
  // checksum and draw count.
  ASSERT_TRUE(Replay::parse(readFile("pad.replay"), false, replay, error)) << error;
  const Simulation::Result again = Simulation::play(replay);
  EXPECT_EQ(again.error, "");
  EXPECT_EQ(again.frames, replay.frameCount);
  EXPECT_EQ(again.checksum, replay.endChecksum);
  EXPECT_EQ(again.draws, replay.endDraws);
}

}  // namespace
