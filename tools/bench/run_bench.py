"""Runs the game's benchmarks and prints their figures (./bench calls it).

    python3 run_bench.py BUILD_DIR

Headless: the simulation step with the game's population and with ten times it,
and the engine's sprite and text costs. Under a private Xvfb: a late-game frame
against the floor frame, start-up to the first Menu frame against a bare SDL + GL
program, and the peak memory of each. Every figure is a ratio measured in this run
on this machine; none is a pass or a fail.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The real-window tests' private X server serves the window benchmarks too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "window"))
from harness import XServer  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
BENCH = os.path.join(BUILD, "tools", "bench")
DATA = os.path.join(BUILD, "data")
STARTS = 9  # runs of each start-up; the median counts
WORK = DATA  # where the programs run: a scratch folder showing the data files


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


def scratch_with_data():
    """A folder showing the data files, so the game's table and replay land there."""
    folder = tempfile.mkdtemp(prefix="dezudodi-bench-")
    for entry in os.listdir(DATA):
        if entry != "scores.dat" and not entry.endswith(".replay"):
            os.symlink(os.path.join(DATA, entry), os.path.join(folder, entry))
    return folder


def timed_run(args, env, stop_after=None):
    """Wall seconds from start to exit, and the peak resident memory in KiB."""
    start = time.monotonic()
    process = subprocess.Popen(args, cwd=WORK, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if stop_after is not None:
        time.sleep(stop_after)
        process.send_signal(signal.SIGTERM)  # a close request, as SDL reports it
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - start
    if status != 0:
        raise RuntimeError("%s ended with status %d" % (args[0], status))
    return seconds, usage.ru_maxrss


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def main():
    global WORK
    WORK = scratch_with_data()
    try:
        measure()
    finally:
        shutil.rmtree(WORK, ignore_errors=True)


def measure():
    print("== headless")
    print(run([os.path.join(BENCH, "bench_game"), "step", "60", "2000"]), end="")
    print(run([os.path.join(BENCH, "bench_game"), "step", "600", "300"]), end="")
    print(run([os.path.join(BENCH, "bench_engine")]), end="")

    server = XServer()
    env = dict(os.environ, DISPLAY=server.display, ALSOFT_DRIVERS="null")
    try:
        print("== in a window under Xvfb")
        print(run([os.path.join(BENCH, "bench_game_gl"), "frame", "600"], cwd=WORK, env=env), end="")
        print(run([os.path.join(BENCH, "bench_engine_gl")], env=env), end="")

        game_start, game_memory, bare_start, bare_memory = [], [], [], []
        for _ in range(STARTS):
            seconds, kib = timed_run([os.path.join(BENCH, "bench_game_gl"), "startup"], env)
            game_start.append(seconds)
            game_memory.append(kib)
            seconds, kib = timed_run([os.path.join(BENCH, "bench_bare_window")], env)
            bare_start.append(seconds)
            bare_memory.append(kib)
        game_s, bare_s = median(game_start), median(bare_start)
        print("start-up to the first Menu frame: %.1f ms; bare SDL + GL window and one swap: %.1f ms; "
              "ratio %.2f (median of %d)" % (1000 * game_s, 1000 * bare_s, game_s / bare_s, STARTS))
        game_kib, bare_kib = max(game_memory), max(bare_memory)
        print("peak memory at the first Menu frame: %d KiB; bare program: %d KiB; ratio %.2f"
              % (game_kib, bare_kib, game_kib / bare_kib))
        _, played_kib = timed_run([os.path.join(BUILD, "dezudodi")], env, stop_after=5.0)
        print("peak memory of the game after 5 s at the menu: %d KiB; ratio to the bare program %.2f"
              % (played_kib, played_kib / bare_kib))
        _, late_kib = timed_run([os.path.join(BENCH, "bench_game_gl"), "frame", "600"], env)
        print("peak memory of the late-game frame benchmark: %d KiB; ratio to the bare program %.2f"
              % (late_kib, late_kib / bare_kib))
    finally:
        server.stop()


if __name__ == "__main__":
    main()
