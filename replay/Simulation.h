#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "replay/Replay.h"

class Graphics;
class Audio;
class Platform;

// Runs whole sessions of the game without a window: a replay played back, or the
// autopilot from start-up. Every frame goes through the real frame loop, draw()
// included (the camera moves there), on a graphics back end that only fingerprints
// what is drawn and on silent audio.
//
// It runs in the working directory as the game does, so "scores.dat" is written
// there: run it in a scratch folder.
class Simulation {
 public:
  // What a session ended with.
  struct Result {
    std::uint64_t frames = 0;
    double seconds = 0.0;  // simulated: the sum of the dt every update saw
    std::string scene;     // the live scene when the session ended
    // The last game played (the live one, or the one before): score and the level
    // and wave as shown (from 1); all 0 when no game was played.
    int score = 0;
    int level = 0;
    int wave = 0;
    std::uint64_t checksum = 0;
    std::uint64_t draws = 0;
    int gamesStarted = 0;
    int namesTyped = 0;
    std::size_t peakEntities = 0;
    std::string error;        // set when a playback strayed from its recording
    std::string recordError;  // set when the replay to record could not be written
    bool cut = false;         // a playback stopped at its frame limit, before the recording's end

    // The line the runner prints and the golden tests compare.
    std::string line() const;
  };

  // Called once per simulated minute during long runs.
  using Progress = std::function<void(int minute, const Result& soFar, std::size_t entities)>;

  // Plays `replay` back from its start-up on its own seed and table. With a
  // graphics back end (a window) it draws there too; `paceFrame` is then called
  // before every frame with the session clock in milliseconds, to hold real time.
  // A `frameLimit` above 0 stops the playback after that many frames (to look at
  // one picture of it); the session then ends there as shut-down ends it.
  static Result play(const Replay& replay, Graphics* window = nullptr, Audio* audio = nullptr,
                     const std::function<void(std::uint32_t)>& paceFrame = nullptr,
                     std::uint64_t frameLimit = 0);
  // The autopilot with seed `seed` (also the rand() seed) for `minutes` simulated
  // minutes, from the table in "scores.dat" (or the built-in one); then it closes
  // the window. With a path, the session is recorded there as a replay; when that
  // file cannot be opened nothing runs, and either way a failure is in recordError.
  static Result autopilot(unsigned seed, double minutes, const std::string& recordPath = "",
                          const Progress& progress = nullptr);
};
