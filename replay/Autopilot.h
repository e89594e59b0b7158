#pragma once

#include <cstdint>
#include <vector>

#include "engine/Globals.h"

class ScriptedPlatform;
class Game;

// Plays the game as a person at the keyboard and mouse would, for the headless
// runner: clicks into a game from the menu (now and then choosing the other campaign
// or looking at the high scores first), walks with the keys and with the left
// button, shoots the agitators it sees and mostly spares the civilians, pauses now
// and then, gives up on some games with Escape, types a name for a high score and
// starts again.
//
// It only looks at the live scene and puts events on a ScriptedPlatform; its own
// choices come from its own generator, never from rand(), so the game's random
// numbers are the game's alone. The same seed gives the same player.
class Autopilot {
 public:
  explicit Autopilot(std::uint64_t seed);

  // Milliseconds the next frame takes on the imagined machine: a steady rate chosen
  // by the seed, with a rare stall.
  std::uint32_t nextFrameMilliseconds();
  // Looks at the live scene and queues this frame's input. `elapsed` is the time
  // the previous frame took, in seconds.
  void act(ScriptedPlatform& platform, float elapsed);
  // Lets go of everything and closes the window.
  void quit(ScriptedPlatform& platform);

  int gamesStarted() const { return gamesStarted_; }
  int namesTyped() const { return namesTyped_; }

 private:
  // The generator: xorshift64*, small and the same everywhere.
  std::uint32_t next();
  int below(int n);  // 0..n-1
  float between(float a, float b);
  bool chance(float p);

  // Input with memory of what is held, so only changes become events.
  void setKey(int key, bool down);
  void setButton(int button, bool down);
  void pointAt(float screenX, float screenY);
  void releaseAll();

  void enterScreen(int screen);
  void actInMenu();
  void actInHighScore();
  void actInNameEntry();
  void actInGame(const Game& game);
  void steer(const Game& game);
  void aim(const Game& game);
  // Moves to a point, presses and releases the left button over a few frames;
  // true once the click is complete.
  bool click(float screenX, float screenY);

  ScriptedPlatform* platform_ = nullptr;
  std::uint64_t state_;
  std::uint32_t frameMs_;

  int screen_ = scene_code::kNone;  // the live scene's code, as last seen
  float wait_ = 0.0f;   // s before the next step of the current plan
  float clock_ = 0.0f;  // s on the current screen
  float step_ = 0.0f;   // s the previous frame took
  int plan_ = 0;        // what the current screen's plan is doing
  int clickStage_ = 0;

  std::vector<bool> keys_;
  std::vector<bool> buttons_;
  int pointerX_ = -1;  // logical units; -1 before the first move
  int pointerY_ = -1;

  // Name entry.
  std::vector<int> name_;
  std::size_t typed_ = 0;
  bool keyHeld_ = false;

  // In a game.
  float patience_ = 0.0f;   // s of play before giving up with Escape; 0 plays on
  float nextPause_ = 0.0f;  // s of play until it pauses
  float walkTimer_ = 0.0f;  // s until the next walking decision
  float aimTimer_ = 0.0f;   // s until it fires at a new target (reaction time)
  bool walkWithButton_ = false;
  float goalX_ = 320.0f;  // world units
  float goalY_ = 240.0f;
  bool firing_ = false;
  float aimX_ = 0.0f;  // world units
  float aimY_ = 0.0f;
  bool careless_ = false;  // this engagement's target may be a civilian
  std::uint64_t targetSerial_ = 0;
  float aimOffsetX_ = 0.0f;
  float aimOffsetY_ = 0.0f;
  bool arrows_ = false;  // walks with the arrows in this game, else with WASD
  bool gameOverSeen_ = false;
  bool endWithEscape_ = false;

  int gamesStarted_ = 0;
  int namesTyped_ = 0;
};
