// dezudodi-sim -- the game without a window: plays replays back and lets the
// autopilot play.
//
//   dezudodi-sim play FILE [--partial] [--scores OUT] [--window]
//   dezudodi-sim auto --seed N --minutes M [--record FILE] [--scores OUT] [--quiet]
//
// Both print, at the end, one line: frames, simulated time, the last scene, the
// last game's score, level and wave, and the checksums of the game state and of the
// drawing. The session runs in a scratch folder, so "scores.dat" there is the run's
// own; --scores keeps a copy of it.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "replay/Replay.h"
#include "replay/Simulation.h"
#include "scenes/ScoreTable.h"

#ifdef DEZUDODI_SIM_WINDOW
#include <memory>

#include "engine/SilentAudio.h"
#include "engine/platform/GlGraphics.h"
#include "engine/platform/OpenAlAudio.h"
#include "engine/platform/SdlPlatform.h"
#endif

namespace fs = std::filesystem;

namespace {

// Prints both forms and returns 2, the status every argument error ends with.
int usage() {
  std::printf(
      "usage: dezudodi-sim play FILE [--partial] [--scores OUT] [--window]\n"
      "       dezudodi-sim auto --seed N --minutes M [--record FILE] [--scores OUT] [--quiet]\n");
  return 2;
}

// A fresh folder to run in; with `linkFrom`, it also shows that folder's data files
// (not its table or replays) so a window can load them.
class ScratchFolder {
 public:
  // Makes the folder under /tmp, whatever TMPDIR says, and moves the process into it. If mkdtemp
  // fails, path_ stays empty and ok() reports that.
  explicit ScratchFolder(const fs::path& linkFrom = fs::path()) {
    char pattern[] = "/tmp/dezudodi-sim-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    path_ = pattern;
    std::error_code ignored;
    // Each data file gets a symlink. The table and the replays are left out, so the run's table is
    // its own.
    if (!linkFrom.empty())
      for (const fs::directory_entry& entry : fs::directory_iterator(linkFrom, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name == kScoresFile || entry.path().extension() == ".replay") continue;
        fs::create_symlink(entry.path(), path_ / name, ignored);
      }
    // The working directory changes for the rest of the process, which is why parseOptions makes
    // every path absolute first.
    fs::current_path(path_, ignored);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  bool ok() const { return !path_.empty(); }
  // Copies the run's table out, replacing the target; false when the run wrote no table or the
  // copy failed.
  bool keepScores(const fs::path& target) const {
    std::error_code error;
    fs::copy_file(path_ / kScoresFile, target, fs::copy_options::overwrite_existing, error);
    return !error;
  }

 private:
  fs::path path_;
};

// ru_maxrss is the peak resident size, which Linux reports in kilobytes.
long peakKilobytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The second field of statm is resident pages, and multiplying by the page size in KiB gives
// kilobytes; for example, 2500 pages of 4096 bytes is 10000 KiB. Returns 0 when the file cannot be
// read.
long currentKilobytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Options {
  std::string file;
  std::string scoresOut;
  std::string record;
  bool window = false;
  bool partial = false;
  bool quiet = false;
  bool seedGiven = false;
  unsigned seed = 0;
  // -1 marks minutes as not given, since parseOptions accepts only values of 0 or more.
  double minutes = -1.0;
};

// Takes options in any order after the command. An option that needs a value but comes last falls
// through to the final branch and fails. The first bare argument is the file, and a second one is
// an error.
bool parseOptions(int argc, char** argv, int first, Options& options) {
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--window") {
      options.window = true;
    } else if (arg == "--partial") {
      options.partial = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--scores" && hasValue) {
      // Paths are made absolute now, before the scratch folder changes the working directory.
      options.scoresOut = fs::absolute(argv[++i]).string();
    } else if (arg == "--record" && hasValue) {
      options.record = fs::absolute(argv[++i]).string();
    } else if (arg == "--seed" && hasValue) {
      char* end = nullptr;
      const unsigned long seed = std::strtoul(argv[++i], &end, 10);
      // Trailing characters, or a value above 32 bits such as 4294967296, make the seed invalid.
      if (*end != '\0' || seed > 0xffffffffUL) return false;
      options.seed = static_cast<unsigned>(seed);
      options.seedGiven = true;
    } else if (arg == "--minutes" && hasValue) {
      char* end = nullptr;
      options.minutes = std::strtod(argv[++i], &end);
      // The negated comparison also rejects NaN, since NaN >= 0 is false.
      if (*end != '\0' || !(options.minutes >= 0.0)) return false;
    } else if (options.file.empty() && arg[0] != '-') {
      options.file = fs::absolute(arg).string();
    } else {
      return false;
    }
  }
  return true;
}

#ifdef DEZUDODI_SIM_WINDOW
// Plays the replay in a real window at the speed it was recorded.
Simulation::Result playInWindow(const Replay& replay) {
  // Any result other than an opened window ends the process with status 1.
  switch (SdlPlatform::openWindow(false)) {
    case SdlPlatform::OpenResult::kOpened:
      break;
    default:
      std::printf("couldn't open a window\n");
      std::exit(1);
  }
  GlGraphics::setUpState();
  GlGraphics::setUpImageLoader();
  SilentAudio silence;
  std::unique_ptr<OpenAlAudio> sound = OpenAlAudio::open();
  // Falls back to silence when OpenAL cannot be opened.
  Audio* audio = sound ? static_cast<Audio*>(sound.get()) : &silence;
  GlGraphics graphics;
  SdlPlatform window;
  bool started = false;
  bool hurry = false;  // the window was asked to close: finish without waiting
  std::uint32_t firstTick = 0;
  auto start = std::chrono::steady_clock::now();
  // Called before each frame: it drains the window's events so the window keeps responding, then
  // sleeps until wall time since the first frame matches session time since the first frame. For
  // example, if the first frame is at tick 5000, the frame at 5250 waits until 250 ms after the
  // first frame's wall time.
  auto pace = [&](std::uint32_t sessionTicks) {
    InputEvent event;
    while (window.pollEvent(event))
      if (event.type == InputEvent::kQuit) hurry = true;
    if (!started) {
      started = true;
      firstTick = sessionTicks;
      start = std::chrono::steady_clock::now();
    }
    if (hurry) return;
    std::this_thread::sleep_until(start + std::chrono::milliseconds(sessionTicks - firstTick));
  };
  Simulation::Result result = Simulation::play(replay, &graphics, audio, pace);
  SdlPlatform::shutDown();
  return result;
}
#endif

int play(const Options& options) {
  if (options.file.empty()) return usage();
  Replay replay;
  std::string error;
  // options.partial is passed on so that a replay without an end line can be loaded.
  if (!Replay::load(options.file, options.partial, replay, error)) {
    std::printf("%s: refused: %s\n", options.file.c_str(), error.c_str());
    return 1;
  }
  const fs::path here = fs::current_path();
  // Only a window run links in the current folder's data files, since only drawing needs them.
  ScratchFolder scratch(options.window ? here : fs::path());
  if (!scratch.ok()) {
    std::printf("cannot make a scratch folder\n");
    return 1;
  }
  Simulation::Result result;
  if (options.window) {
#ifdef DEZUDODI_SIM_WINDOW
    result = playInWindow(replay);
#else
    std::printf("this build has no window\n");
    return 1;
#endif
  } else {
    result = Simulation::play(replay);
  }
  std::printf("%s\n", result.line().c_str());
  int status = 0;
  // A straying playback, a differing end fingerprint and a failed table copy each set status 1,
  // and all three are still printed.
  if (!result.error.empty()) {
    std::printf("playback strayed: %s\n", result.error.c_str());
    status = 1;
  }
  if (replay.ended) {
    // Both the state fingerprint and the drawing fingerprint must match the end line.
    const bool same = result.checksum == replay.endChecksum && result.draws == replay.endDraws;
    std::printf("recorded: checksum %016" PRIx64 " draws %016" PRIx64 ": %s\n", replay.endChecksum,
                replay.endDraws, same ? "the same" : "DIFFERENT");
    if (!same) status = 1;
  } else {
    // A partial replay has nothing to compare, and that alone does not fail the run.
    std::printf("recorded: no end line (partial replay)\n");
  }
  if (!options.scoresOut.empty() && !scratch.keepScores(options.scoresOut)) {
    std::printf("could not write %s\n", options.scoresOut.c_str());
    status = 1;
  }
  return status;
}

int autopilot(const Options& options) {
  // auto takes no file argument, and a missing seed or minutes value is a usage error.
  if (!options.seedGiven || options.minutes < 0.0 || !options.file.empty()) return usage();
  ScratchFolder scratch;
  if (!scratch.ok()) {
    std::printf("cannot make a scratch folder\n");
    return 1;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  // Prints once per simulated minute with the resident size at that moment, and flushes so that
  // piped output shows progress as it happens.
  auto progress = [&](int minute, const Simulation::Result& soFar, std::size_t entities) {
    if (options.quiet) return;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    std::printf("minute %d: frames %" PRIu64
                ", %s, game %d (score %d, level %d wave %d), %zu entities, %ld KiB, %.1fs wall\n",
                minute, soFar.frames, soFar.scene.c_str(), soFar.gamesStarted, soFar.score, soFar.level,
                soFar.wave, entities, currentKilobytes(), wall.count());
    std::fflush(stdout);
  };
  const Simulation::Result result =
      Simulation::autopilot(options.seed, options.minutes, options.record, progress);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
  if (!options.quiet)
    std::printf(
        "summary: %d games, %d names typed, at most %zu entities, peak memory %ld KiB, %.1f simulated "
        "minutes in %.1fs (%.0f frames/s)\n",
        result.gamesStarted, result.namesTyped, result.peakEntities, peakKilobytes(), result.seconds / 60.0,
        wall.count(), result.frames / (wall.count() > 0 ? wall.count() : 1));
  // The result line is printed even with --quiet.
  std::printf("%s\n", result.line().c_str());
  if (!options.scoresOut.empty() && !scratch.keepScores(options.scoresOut)) {
    std::printf("could not write %s\n", options.scoresOut.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  Options options;
  // Both commands share one option parser, and an unknown command also ends in usage.
  if (!parseOptions(argc, argv, 2, options)) return usage();
  if (command == "play") return play(options);
  if (command == "auto") return autopilot(options);
  return usage();
}
