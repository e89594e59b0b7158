#include "replay/ScratchFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// What the guardian runs: wait for the end of its input, then remove the folder
// named by its first argument.
constexpr const char* kGuardianScript = "cat >/dev/null; rm -rf -- \"$0\"";

#ifdef __EMSCRIPTEN__
constexpr bool kGuardianPossible = false;  // no processes under node: the destructor alone
#else
constexpr bool kGuardianPossible = true;
#endif

}  // namespace

ScratchFolder::ScratchFolder(const std::string& name) {
  // The signals that end a run wait until the guardian stands: between making the
  // folder and starting the guardian, nothing would remove it.
  sigset_t ending;
  sigset_t before;
  sigemptyset(&ending);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
  sigprocmask(SIG_BLOCK, &ending, &before);
  makeGuardedFolder(name, before);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Nothing is allocated from making the folder until the guardian stands: a failed
// allocation there would end the run with the folder made and no one to remove it.
void ScratchFolder::makeGuardedFolder(const std::string& name, const sigset_t& unblocked) {
  const char* temp = std::getenv("TMPDIR");
  std::string path = std::string(temp != nullptr && temp[0] != '\0' ? temp : "/tmp") + "/" + name + "-XXXXXX";
  if (mkdtemp(&path[0]) == nullptr) return;
  path_.swap(path);
  if (startGuardian(unblocked) || !kGuardianPossible) return;
  // Without a guardian a crash would leave it: no folder at all is the honest answer.
  rmdir(path_.c_str());
  path_.clear();
}

bool ScratchFolder::startGuardian(const sigset_t& unblocked) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  // Where there is no fork (the runner built for WebAssembly under node) the
  // folder goes with the destructor alone.
  const pid_t child = fork();
  if (child == 0) {
    // Only calls that are safe between fork and exec. The guardian outlives a
    // terminal's interrupt or hang-up sent to the whole group, and holds none of
    // this process's files (a test waiting on its output must not wait for it).
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    sigprocmask(SIG_SETMASK, &unblocked, nullptr);
    const int nothing = open("/dev/null", O_RDWR);
    dup2(ends[0], 0);
    dup2(nothing, 1);
    dup2(nothing, 2);
#ifdef __linux__
    close_range(3, ~0U, 0);
#endif
    execl("/bin/sh", "sh", "-c", kGuardianScript, path_.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[0]);
  if (child < 0) {
    close(ends[1]);
    return false;
  }
  lifeline_ = ends[1];
  guardian_ = child;
  return true;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  if (lifeline_ >= 0) close(lifeline_);
  if (guardian_ > 0) waitpid(guardian_, nullptr, 0);
}
