// The player's comforts on the way in: focus loss pauses a game in play (as a Pause
// key the game reads like any other), the keys no screen uses switch full screen
// and set the sound without the game ever seeing them, and the pointer is held in
// the window only while a game is in play.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/comforts/ComfortPlatform.h"
#include "app/comforts/SettingsFile.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "engine/Window.h"
#include "engine/headless/RecordingAudio.h"
#include "engine/headless/RecordingGraphics.h"
#include "engine/headless/ScriptedPlatform.h"
#include "scenes/Game.h"
#include "scenes/ScoreTable.h"
#include "tests/unit/ScratchDir.h"

namespace {

// Each ComfortWorld::frame advances the game by this step; notice timing uses the machine's own
// clock instead.
constexpr float kStep = 1.0f / 32;  // s

// A window that only remembers what it was asked.
class FakeWindow : public Window {
 public:
  bool fullScreen() const override { return full; }
  bool setFullScreen(bool on) override {
    ++switches;
    if (refuse) return false;
    full = on;
    return true;
  }
  void capturePointer(bool on) override { captured = on; }

  bool full = false;
  bool refuse = false;
  bool captured = false;
  int switches = 0;
};

// focus is a mask of InputEvent's focus kinds, combined with | in one case below; gained tells a
// loss from a return.
InputEvent focusEvent(int focus, bool gained) {
  InputEvent event;
  event.type = InputEvent::kFocus;
  event.focus = focus;
  event.gained = gained;
  return event;
}

// Wires a scripted machine through ComfortPlatform into a real Engine, so key and focus events
// pass the comforts before the Engine's key state sees them.
struct ComfortWorld {
  ScriptedPlatform machine;
  FakeWindow window;
  RecordingAudio audio;
  std::unique_ptr<SettingsFile> store;
  ComfortPlatform comforts;
  RecordingGraphics graphics;
  // Members are built in declaration order, so comforts, graphics and audio already exist when
  // engine takes them.
  Engine engine{comforts, graphics, audio};
  std::unique_ptr<Game> game;

  explicit ComfortWorld(const Settings& settings = Settings(), SettingsFile* file = nullptr)
      : comforts(machine, window, audio, settings, file, nullptr) {
    // Sets the globals the code under test uses; seeding with 1 makes every run draw the same
    // numbers.
    g_engine = &engine;
    g_running = true;
    Random::seed(1);
  }
  ~ComfortWorld() {
    // The game is destroyed first, while g_engine still points at this engine.
    game.reset();
    g_engine = nullptr;
  }

  Game& startGame() {
    game = std::make_unique<Game>();
    return *game;
  }
  // One frame as the loop runs it: the poll, then the game's update.
  void frame() {
    engine.pollInput();
    if (game) game->update(kStep);
  }
  // The key is held for one frame and released on the next, so both the press and the release get
  // their own poll.
  void press(int key) {
    machine.keyDown(key);
    frame();
    machine.keyUp(key);
    frame();
  }
};

class Comforts : public ::testing::Test {
 protected:
  // g_scores is a global table; copying the defaults gives every test the same starting scores.
  Comforts() { std::memcpy(g_scores, g_defaultScores, sizeof g_scores); }
};

TEST_F(Comforts, LosingFocusPausesOnlyAGameInPlayAndItStaysPausedOnReturn) {
  struct Case {
    const char* what;
    bool game;
    bool paused;
    int state;
    int focus;
    bool pauses;
  };
  const int input = InputEvent::kInputFocus;
  // Only losing input focus or going off screen counts; the pointer leaving, a game already
  // paused, game over and the menu send no Pause.
  const Case cases[] = {
      {"the keyboard goes to another window during play", true, false, Game::kPlaying, input, true},
      {"iconified during play", true, false, Game::kPlaying, InputEvent::kOnScreen, true},
      {"both at once, during the level's banner", true, false, Game::kLevelIntro,
       input | InputEvent::kOnScreen, true},
      {"the pointer leaves the window", true, false, Game::kPlaying, InputEvent::kPointerFocus, false},
      {"already paused", true, true, Game::kPlaying, input, false},
      {"game over", true, false, Game::kGameOver, input, false},
      {"on the menu", false, false, 0, input, false},
  };
  for (const Case& c : cases) {
    ComfortWorld world;
    if (c.game) {
      Game& game = world.startGame();
      game.state = c.state;
      game.paused = c.paused;
    }
    // The loss shows up as a Pause key pressed in the poll that reads it, so the game handles it
    // like a player's P.
    world.machine.push(focusEvent(c.focus, false));
    world.frame();
    EXPECT_EQ(world.engine.keyPressed(key::kPause), c.pauses) << c.what;
    world.frame();
    EXPECT_FALSE(world.engine.keyDown(key::kPause)) << c.what << ": the pause key is let go in the next poll";
    if (c.game) {
      EXPECT_EQ(world.game->paused, c.paused || c.pauses) << c.what;
    }
    // Coming back changes nothing: the player goes on with P.
    world.machine.push(focusEvent(c.focus, true));
    world.frame();
    world.frame();
    if (c.game) {
      EXPECT_EQ(world.game->paused, c.paused || c.pauses) << c.what;
    }
  }
}

TEST_F(Comforts, ThePadThatPlayedUnpluggedPausesAGameInPlayOnly) {
  struct Case {
    const char* what;
    bool game;
    int state;
    bool pauses;
  };
  const Case cases[] = {
      {"during play", true, Game::kPlaying, true},
      {"during the level's banner", true, Game::kLevelIntro, true},
      {"game over", true, Game::kGameOver, false},
      {"on the menu", false, 0, false},
  };
  // An unplugged pad pauses like a lost focus, only during play or the level's banner.
  for (const Case& c : cases) {
    ComfortWorld world;
    if (c.game) world.startGame().state = c.state;
    InputEvent unplugged;
    unplugged.type = InputEvent::kPadRemoved;
    world.machine.push(unplugged);
    world.frame();
    EXPECT_EQ(world.engine.keyPressed(key::kPause), c.pauses) << c.what;
    world.frame();
    EXPECT_FALSE(world.engine.keyDown(key::kPause)) << c.what;
    if (c.game) {
      EXPECT_EQ(world.game->paused, c.pauses) << c.what;
    }
  }
}

TEST_F(Comforts, FocusLostTwiceInOnePollPausesOnce) {
  ComfortWorld world;
  Game& game = world.startGame();
  world.machine.push(focusEvent(InputEvent::kInputFocus, false));
  world.machine.push(focusEvent(InputEvent::kOnScreen, false));
  // Two losses in one poll must give one Pause press; a second would toggle the pause off again,
  // which the extra frames would reveal.
  world.frame();
  world.frame();
  world.frame();
  EXPECT_TRUE(game.paused);
}

TEST_F(Comforts, FocusGoneAndBackInOnePollPausesNothing) {
  // As some window systems report it when the pointer is taken or let go.
  ComfortWorld world;
  Game& game = world.startGame();
  world.machine.push(focusEvent(InputEvent::kInputFocus, false));
  world.machine.push(focusEvent(InputEvent::kInputFocus, true));
  // Loss and return cancel out within the poll, so no Pause is sent and the pointer stays held.
  world.frame();
  world.frame();
  EXPECT_FALSE(game.paused);
  EXPECT_TRUE(world.window.captured);
}

TEST_F(Comforts, F11AndAltEnterSwitchFullScreenAndTheGameNeverSeesTheirKeys) {
  ComfortWorld world;
  world.press(key::kF11);
  EXPECT_TRUE(world.window.full);
  EXPECT_TRUE(world.comforts.settings().fullScreen);

  world.machine.keyDown(key::kLeftAlt);
  world.machine.keyDown(key::kReturn);
  world.frame();
  EXPECT_FALSE(world.window.full);
  // Alt+Return is taken by the comforts: Return never enters keyState, while Alt does.
  EXPECT_EQ(world.engine.keyState[key::kReturn], 0);
  EXPECT_TRUE(world.engine.keyDown(key::kLeftAlt)) << "Alt itself still counts, as for Alt+F4";
  world.machine.keyUp(key::kReturn);
  world.machine.keyUp(key::kLeftAlt);
  world.frame();
  EXPECT_EQ(world.engine.keyState[key::kReturn], 0)
      << "the release of the swallowed Return is the comfort's too";

  world.machine.keyDown(key::kRightAlt);
  world.machine.keyDown(key::kKeypadEnter);
  // Right Alt with keypad Enter switches full screen back on.
  world.frame();
  EXPECT_TRUE(world.window.full);
  world.machine.keyUp(key::kKeypadEnter);
  world.machine.keyUp(key::kRightAlt);
  world.frame();

  // Return alone is the name entry's, untouched.
  world.machine.keyDown(key::kReturn);
  world.frame();
  EXPECT_TRUE(world.engine.keyPressed(key::kReturn));
  EXPECT_TRUE(world.window.full);
  // The earlier F11 presses never reached keyState either.
  EXPECT_EQ(world.engine.keyState[key::kF11], 0);

  // A machine that refuses the switch leaves the setting as it was.
  world.window.refuse = true;
  // The window refuses, so window.full and the stored setting both stay on.
  world.press(key::kF11);
  EXPECT_TRUE(world.comforts.settings().fullScreen);
}

TEST_F(Comforts, VolumeKeysStepTheLevelsShowTheChangeBrieflyAndReachNoScreen) {
  ComfortWorld world;
  world.press(key::kF5);
  world.press(key::kF5);
  // Two F5 steps from the top give kMaxLevel - 2 and a music level of 0.8, so a step is a tenth;
  // effects stay untouched.
  EXPECT_EQ(world.comforts.settings().musicLevel, Settings::kMaxLevel - 2);
  EXPECT_FLOAT_EQ(world.audio.musicLevel, 0.8f);
  EXPECT_FLOAT_EQ(world.audio.effectsLevel, 1.0f);
  EXPECT_EQ(world.comforts.notice(), "music 80%");

  world.press(key::kF8);  // already at the top
  EXPECT_EQ(world.comforts.settings().effectsLevel, Settings::kMaxLevel);
  EXPECT_EQ(world.comforts.notice(), "effects 100%");
  // Twelve F7 presses from the top run past zero, and the level stops at 0.
  for (int i = 0; i < 12; ++i) world.press(key::kF7);
  EXPECT_EQ(world.comforts.settings().effectsLevel, 0);
  EXPECT_FLOAT_EQ(world.audio.effectsLevel, 0.0f);

  // Muting sends 0 to the audio but keeps the stored level; the following F6 step unmutes and
  // applies 9 steps, so 0.9.
  world.press(key::kF9);
  EXPECT_TRUE(world.comforts.settings().muted);
  EXPECT_FLOAT_EQ(world.audio.musicLevel, 0.0f);
  EXPECT_EQ(world.comforts.notice(), "sound off");
  world.press(key::kF6);  // a step brings the sound back
  EXPECT_FALSE(world.comforts.settings().muted);
  EXPECT_FLOAT_EQ(world.audio.musicLevel, 0.9f);

  // Shown for a second and a half, then gone.
  world.machine.advance(ComfortPlatform::kNoticeTime - 1);
  // The notice lasts exactly kNoticeTime of machine time: one tick short it still shows, and the
  // poll at kNoticeTime clears it.
  world.frame();
  EXPECT_EQ(world.comforts.notice(), "music 90%");
  world.machine.advance(1);
  world.frame();
  EXPECT_EQ(world.comforts.notice(), "");

  // None of the five volume keys ever reached the game's key state.
  for (int k : {key::kF5, key::kF6, key::kF7, key::kF8, key::kF9})
    EXPECT_EQ(world.engine.keyState[k], 0) << k;
}

TEST_F(Comforts, ChangesAreKeptInTheSettingsFile) {
  ScratchDir dir;
  SettingsFile file(dir.path() + "/config/dezudodi/settings");
  const Settings loaded = file.load();
  {
    // The world lives in its own scope, so it is torn down before a second SettingsFile reads the
    // same path.
    ComfortWorld world(loaded, &file);
    world.press(key::kF5);
    world.press(key::kF9);
    world.press(key::kF11);
  }
  SettingsFile again(dir.path() + "/config/dezudodi/settings");
  const Settings kept = again.load();
  // One F5 step from the top, the mute and full screen all come back from the file.
  EXPECT_EQ(kept.musicLevel, Settings::kMaxLevel - 1);
  EXPECT_TRUE(kept.muted);
  EXPECT_TRUE(kept.fullScreen);
}

TEST_F(Comforts, ThePointerIsHeldOnlyWhileAGameIsInPlayAndTheWindowHasTheKeyboard) {
  ComfortWorld world;
  // Each change below is followed by a frame, since the poll that sets the capture runs before the
  // game's update.
  world.frame();
  EXPECT_FALSE(world.window.captured) << "menu";

  Game& game = world.startGame();
  world.frame();
  EXPECT_TRUE(world.window.captured) << "in play";

  world.press(key::kP);
  world.frame();
  EXPECT_TRUE(game.paused);
  EXPECT_FALSE(world.window.captured) << "paused";
  world.press(key::kP);
  world.frame();
  EXPECT_TRUE(world.window.captured) << "going on";

  // Losing focus pauses the game and frees the pointer; after the return the game is still paused,
  // so the pointer stays free until P.
  world.machine.push(focusEvent(InputEvent::kInputFocus, false));
  world.frame();
  EXPECT_FALSE(world.window.captured) << "focus lost";
  world.machine.push(focusEvent(InputEvent::kInputFocus, true));
  world.frame();
  EXPECT_FALSE(world.window.captured) << "back, but paused";
  world.press(key::kP);
  world.frame();
  EXPECT_TRUE(world.window.captured) << "back and going on";

  // Game over frees the pointer; once the game is reset it stays free, even though the state was
  // back to playing.
  game.state = Game::kGameOver;
  world.frame();
  EXPECT_FALSE(world.window.captured) << "game over";
  game.state = Game::kPlaying;
  world.frame();
  world.game.reset();
  world.frame();
  EXPECT_FALSE(world.window.captured) << "the game gone";
}

}  // namespace
