// dezudodi-sim -- the game without a window: plays replays back and lets the
// autopilot play.
//
//   dezudodi-sim play FILE [--partial] [--scores OUT] [--frames N] [--window [--full-screen] [--hold N[,N...]]]
//   dezudodi-sim auto --seed N --minutes M [--record FILE] [--scores OUT] [--quiet]
//
// Both print, at the end, one line: frames, simulated time, the last scene, the
// last game's score, level and wave, and the checksums of the game state and of the
// drawing. The session runs in a scratch folder, so "scores.dat" there is the run's
// own; --scores keeps a copy of it. --frames N stops a playback after N frames.
// In a window, --hold plays without waiting for the recorded clock and stops after
// each frame listed: it prints "holding frame N" and keeps that picture on screen
// until the window is asked to close, then goes on; it ends after the last. So a
// test can look at any picture of a session. --full-screen opens the window over the
// whole display, the picture scaled as the game scales it.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "replay/ProcessMemory.h"
#include "replay/Replay.h"
#include "replay/ScratchFolder.h"
#include "replay/Simulation.h"
#include "scenes/ScoreTable.h"

#ifdef DEZUDODI_SIM_WINDOW
#include "engine/desktop/DesktopScreen.h"
#include "engine/desktop/DesktopSound.h"
#include "engine/desktop/GlGraphics.h"
#include "engine/desktop/SdlPlatform.h"
#endif

namespace fs = std::filesystem;

namespace {

constexpr double kMaxMinutes = 24 * 60;  // simulated minutes: a day of play
// Frames a second the runner plays headless, at the least (see docs/PERFORMANCE.md):
// a playback longer than a minute at that rate is announced.
constexpr double kPlaybackFramesPerSecond = 60000;

int usage(const std::string& why = "") {
  if (!why.empty()) std::fprintf(stderr, "dezudodi-sim: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: dezudodi-sim play FILE [--partial] [--scores OUT] [--frames N] [--window [--full-screen] "
               "[--hold N[,N...]]]\n"
               "       dezudodi-sim auto --seed N --minutes M [--record FILE] [--scores OUT] [--quiet]\n");
  return 2;
}

// The run's own folder, entered; with `linkFrom`, it also shows that folder's data
// files (not its table or replays) so a window can load them.
class RunFolder {
 public:
  explicit RunFolder(const fs::path& linkFrom = fs::path()) : scratch_("dezudodi-sim") {
    if (!scratch_.ok()) return;
    const fs::path path = scratch_.path();
    std::error_code ignored;
    if (!linkFrom.empty())
      for (const fs::directory_entry& entry : fs::directory_iterator(linkFrom, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name == kScoresFile || entry.path().extension() == ".replay") continue;
        fs::create_symlink(entry.path(), path / name, ignored);
      }
    fs::current_path(path, ignored);
  }
  bool ok() const { return scratch_.ok(); }
  bool keepScores(const fs::path& target) const {
    std::error_code error;
    fs::copy_file(fs::path(scratch_.path()) / kScoresFile, target, fs::copy_options::overwrite_existing,
                  error);
    return !error;
  }

 private:
  ScratchFolder scratch_;
};

struct Options {
  std::string file;
  std::string scoresOut;
  std::string record;
  bool window = false;
  bool fullScreen = false;
  std::uint64_t frames = 0;          // 0: the whole recording
  std::vector<std::uint64_t> holds;  // frames to stop after, ascending
  bool partial = false;
  bool quiet = false;
  bool seedGiven = false;
  unsigned seed = 0;
  double minutes = -1.0;
};

// "N[,N...]": frame numbers above 0, each after the one before.
bool parseFrameList(const char* text, std::vector<std::uint64_t>& frames) {
  const char* at = text;
  for (;;) {
    if (*at < '0' || *at > '9') return false;
    char* end = nullptr;
    const std::uint64_t frame = std::strtoull(at, &end, 10);
    if (end == at || frame == 0 || (!frames.empty() && frame <= frames.back())) return false;
    frames.push_back(frame);
    if (*end == '\0') return true;
    if (*end != ',') return false;
    at = end + 1;
  }
}

// A path as given, made absolute (the run works elsewhere); false when empty.
bool takePath(const char* given, std::string& path) {
  if (given[0] == '\0') return false;
  std::error_code error;
  const fs::path absolute = fs::absolute(given, error);
  if (error) return false;
  path = absolute.string();
  return true;
}

bool takeSeed(const char* given, unsigned& seed) {
  if (given[0] < '0' || given[0] > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(given, &end, 10);
  if (*end != '\0' || errno != 0 || value > 0xffffffffULL) return false;
  seed = static_cast<unsigned>(value);
  return true;
}

bool takeFrameCount(const char* given, std::uint64_t& frames) {
  if (given[0] < '0' || given[0] > '9') return false;
  char* end = nullptr;
  errno = 0;
  frames = std::strtoull(given, &end, 10);
  return *end == '\0' && errno == 0 && frames > 0;
}

bool takeMinutes(const char* given, double& minutes) {
  if ((given[0] < '0' || given[0] > '9') && given[0] != '.') return false;
  char* end = nullptr;
  minutes = std::strtod(given, &end);
  return *end == '\0' && std::isfinite(minutes) && minutes >= 0.0 && minutes <= kMaxMinutes;
}

// Reads the options after the command; `command` decides which belong. On a wrong
// one, says why.
bool parseOptions(const std::string& command, int argc, char** argv, Options& options, std::string& why) {
  const bool play = command == "play";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    const bool valued = arg == "--scores" || arg == "--record" || arg == "--seed" || arg == "--minutes" ||
                        arg == "--frames" || arg == "--hold";
    if (valued && value == nullptr) {
      why = arg + " needs a value";
      return false;
    }
    if (valued) ++i;
    const bool belongs = arg == "--scores" || (play ? arg == "--window" || arg == "--full-screen" || arg == "--partial" ||
                                                          arg == "--frames" || arg == "--hold"
                                                    : arg == "--record" || arg == "--seed" ||
                                                          arg == "--minutes" || arg == "--quiet");
    if (arg[0] == '-' && !belongs) {
      why = "\"" + arg + "\" is not an option of " + command;
      return false;
    }
    if (arg == "--window") {
      options.window = true;
    } else if (arg == "--full-screen") {
      options.fullScreen = true;
    } else if (arg == "--hold") {
      if (!parseFrameList(value, options.holds)) why = "--hold wants frame numbers above 0, ascending: N[,N...]";
    } else if (arg == "--frames") {
      std::uint64_t frames = 0;
      if (!takeFrameCount(value, frames)) why = "--frames wants a whole number of frames above 0";
      options.frames = frames;
    } else if (arg == "--partial") {
      options.partial = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--scores") {
      if (!takePath(value, options.scoresOut)) why = "--scores wants a file name";
    } else if (arg == "--record") {
      if (!takePath(value, options.record)) why = "--record wants a file name";
    } else if (arg == "--seed") {
      options.seedGiven = takeSeed(value, options.seed);
      if (!options.seedGiven) why = "--seed wants a whole number from 0 to 4294967295";
    } else if (arg == "--minutes") {
      if (!takeMinutes(value, options.minutes))
        why =
            "--minutes wants a number of minutes from 0 to " + std::to_string(static_cast<int>(kMaxMinutes));
    } else if (play && options.file.empty()) {
      if (!takePath(arg.c_str(), options.file)) why = "play wants the replay's file name";
    } else {
      why = "\"" + arg + "\" is not understood";
    }
    if (!why.empty()) return false;
  }
  if (play && options.file.empty()) why = "play wants the replay's file name";
  if (!play && !options.seedGiven) why = "auto wants --seed";
  if (!play && options.minutes < 0.0) why = "auto wants --minutes";
  if (!options.holds.empty() && !options.window) why = "--hold needs --window";
  if (options.fullScreen && !options.window) why = "--full-screen needs --window";
  return why.empty();
}

#ifdef DEZUDODI_SIM_WINDOW
// Shows the last frame until the window is asked to close.
void holdPicture(SdlPlatform& window, std::uint64_t frame) {
  constexpr auto kPollInterval = std::chrono::milliseconds(20);
  // Polling first also sends the X server whatever the swap left queued.
  InputEvent event;
  while (window.pollEvent(event))
    if (event.type == InputEvent::kQuit) return;
  std::printf("holding frame %" PRIu64 "\n", frame);
  std::fflush(stdout);
  for (;;) {
    while (window.pollEvent(event))
      if (event.type == InputEvent::kQuit) return;
    std::this_thread::sleep_for(kPollInterval);
  }
}

// Plays the replay in a real window at the speed it was recorded, or at once to
// each frame to hold.
Simulation::Result playInWindow(const Replay& replay, const Options& options) {
  SdlPlatform::WindowRequest request;
  request.fullScreen = options.fullScreen;
  if (DesktopScreen::open(request) != SdlPlatform::OpenResult::kOpened) {
    std::printf("couldn't open a window\n");
    std::exit(1);
  }
  DesktopSound sound;
  GlGraphics graphics(GlGraphics::pathFromEnvironment());
  SdlPlatform window;
  bool started = false;
  bool hurry = false;  // the window was asked to close: finish without waiting
  std::uint32_t firstTick = 0;
  std::uint64_t framesShown = 0;
  std::size_t nextHold = 0;
  const auto holdIfListed = [&] {
    if (nextHold < options.holds.size() && framesShown == options.holds[nextHold]) {
      holdPicture(window, framesShown);
      ++nextHold;
    }
  };
  auto start = std::chrono::steady_clock::now();
  auto pace = [&](std::uint32_t sessionTicks) {
    holdIfListed();
    ++framesShown;  // the frame about to run
    InputEvent event;
    while (window.pollEvent(event))
      if (event.type == InputEvent::kQuit) hurry = true;
    if (!started) {
      started = true;
      firstTick = sessionTicks;
      start = std::chrono::steady_clock::now();
    }
    if (hurry || !options.holds.empty()) return;
    std::this_thread::sleep_until(start + std::chrono::milliseconds(sessionTicks - firstTick));
  };
  const std::uint64_t limit = options.holds.empty() ? options.frames : options.holds.back();
  Simulation::Result result = Simulation::play(replay, &graphics, &sound.audio(), pace, limit);
  holdIfListed();
  SdlPlatform::shutDown();
  return result;
}
#endif

int play(const Options& options) {
  Replay replay;
  std::string error;
  if (!Replay::load(options.file, options.partial, replay, error)) {
    std::printf("%s: refused: %s\n", options.file.c_str(), error.c_str());
    return 1;
  }
  const double playSeconds = static_cast<double>(replay.frameCount) / kPlaybackFramesPerSecond;
  if (playSeconds > 60.0 && !options.window)
    std::fprintf(stderr, "dezudodi-sim: %s holds %" PRIu64 " frames: playing them takes up to %.0f minutes\n",
                 options.file.c_str(), replay.frameCount, playSeconds / 60.0 + 1.0);
  std::error_code ignored;
  const fs::path here = fs::current_path(ignored);
  RunFolder scratch(options.window ? here : fs::path());
  if (!scratch.ok()) {
    std::printf("cannot make a scratch folder\n");
    return 1;
  }
  Simulation::Result result;
  if (options.window) {
#ifdef DEZUDODI_SIM_WINDOW
    result = playInWindow(replay, options);
#else
    std::printf("this build has no window\n");
    return 1;
#endif
  } else {
    result = Simulation::play(replay, nullptr, nullptr, nullptr, options.frames);
  }
  std::printf("%s\n", result.line().c_str());
  int status = 0;
  if (!result.error.empty()) {
    std::printf("playback strayed: %s\n", result.error.c_str());
    status = 1;
  }
  if (result.cut) {
    std::printf("recorded: not compared (stopped after %" PRIu64 " frames)\n", result.frames);
  } else if (replay.ended) {
    const bool same = result.checksum == replay.endChecksum && result.draws == replay.endDraws;
    std::printf("recorded: checksum %016" PRIx64 " draws %016" PRIx64 ": %s\n", replay.endChecksum,
                replay.endDraws, same ? "the same" : "DIFFERENT");
    if (!same) status = 1;
  } else {
    std::printf("recorded: no end line (partial replay)\n");
  }
  if (!options.scoresOut.empty() && !scratch.keepScores(options.scoresOut)) {
    std::printf("could not write %s\n", options.scoresOut.c_str());
    status = 1;
  }
  return status;
}

int autopilot(const Options& options) {
  RunFolder scratch;
  if (!scratch.ok()) {
    std::printf("cannot make a scratch folder\n");
    return 1;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  auto progress = [&](int minute, const Simulation::Result& soFar, std::size_t entities) {
    if (options.quiet) return;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    std::printf("minute %d: frames %" PRIu64
                ", %s, game %d (score %d, level %d wave %d), %zu entities, %ld KiB, %.1fs wall\n",
                minute, soFar.frames, soFar.scene.c_str(), soFar.gamesStarted, soFar.score, soFar.level,
                soFar.wave, entities, ProcessMemory::residentKilobytes(), wall.count());
    std::fflush(stdout);
  };
  const Simulation::Result result =
      Simulation::autopilot(options.seed, options.minutes, options.record, progress);
  if (result.frames == 0 && !result.recordError.empty()) {
    std::fprintf(stderr, "dezudodi-sim: cannot write the replay %s: %s\n", options.record.c_str(),
                 result.recordError.c_str());
    return 1;
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
  if (!options.quiet)
    std::printf(
        "summary: %d games, %d names typed, at most %zu entities, peak memory %ld KiB, %.1f simulated "
        "minutes in %.1fs (%.0f frames/s)\n",
        result.gamesStarted, result.namesTyped, result.peakEntities, ProcessMemory::peakKilobytes(),
        result.seconds / 60.0, wall.count(), result.frames / (wall.count() > 0 ? wall.count() : 1));
  std::printf("%s\n", result.line().c_str());
  int status = 0;
  if (!result.recordError.empty()) {
    std::fprintf(stderr, "dezudodi-sim: writing the replay %s failed: %s\n", options.record.c_str(),
                 result.recordError.c_str());
    status = 1;
  }
  if (!options.scoresOut.empty() && !scratch.keepScores(options.scoresOut)) {
    std::printf("could not write %s\n", options.scoresOut.c_str());
    status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A report piped into a reader that went, or a replay past the file size limit, is
  // a failed write the runner reports, not the end of the run.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) return usage();
  const std::string command = argv[1];
  if (command != "play" && command != "auto") return usage("\"" + command + "\" is not a command");
  Options options;
  std::string why;
  if (!parseOptions(command, argc, argv, options, why)) return usage(why);
  return command == "play" ? play(options) : autopilot(options);
}
