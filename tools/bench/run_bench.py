"""Runs the game's benchmarks and prints their figures (./bench calls it).

    python3 run_bench.py BUILD_DIR [PART...]

PART picks what to measure: headless, frame, engine, startup, memory (all of them
when none is named).

Headless: the simulation step with the game's population and with ten times it,
and the engine's sprite and text costs. Under a private Xvfb: a late-game frame
against the floor frame, start-up to the first Menu frame against a bare SDL + GL
program, and the peak memory of each; and the CPU time the real game takes per
wall-clock second on the menu and in a late game, paced as it plays and unpaced.
Every figure is a ratio measured in this run on this machine; none is a pass or a
fail. Everything else runs unpaced (DEZUDODI_PACING=off), so a frame's time is its
own cost. The window's drawing figures are taken for both drawing paths in turn, twice,
and the least time of each counts.
"""

import os
import re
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
ROUNDS = 2  # runs of each drawing path's window figures, in turn; the least time counts
PARTS = ("headless", "frame", "engine", "startup", "memory", "pacing")
CPU_WARM_UP = 1.5  # s a program runs before its CPU time is read
CPU_SPAN = 4.0  # s between the two readings
TICKS = os.sysconf("SC_CLK_TCK")
WANTED = set(sys.argv[2:]) or set(PARTS)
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
    """Wall seconds from start to exit, the peak resident memory in KiB, and the
    start-up timeline the program printed: {step: (ms since launch, resident KiB)}."""
    env = dict(env, DEZUDODI_BENCH_LAUNCH_NS=str(time.monotonic_ns()))
    start = time.monotonic()
    process = subprocess.Popen(args, cwd=WORK, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
    if stop_after is not None:
        time.sleep(stop_after)
        process.send_signal(signal.SIGTERM)  # a close request, as SDL reports it
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - start
    if status != 0:
        raise RuntimeError("%s ended with status %d" % (args[0], status))
    timeline = {}
    for line in output.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[0] == "timeline":
            timeline[fields[1]] = (float(fields[2]), int(fields[3]))
    return seconds, usage.ru_maxrss, timeline


def cpu_seconds(pid):
    """User and system CPU time of a process and all its threads so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime and stime


def cpu_per_second(args, env):
    """CPU seconds the program spends per wall-clock second, once it has started."""
    process = subprocess.Popen(args, cwd=WORK, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(CPU_WARM_UP)
        start_cpu, start_wall = cpu_seconds(process.pid), time.monotonic()
        time.sleep(CPU_SPAN)
        share = (cpu_seconds(process.pid) - start_cpu) / (time.monotonic() - start_wall)
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=30)
    return share


def paced_against_unpaced(label, args, env):
    paced = cpu_per_second(args, dict(env, DEZUDODI_PACING="on"))
    unpaced = cpu_per_second(args, dict(env, DEZUDODI_PACING="off"))
    print("CPU time per wall-clock second, %s: paced %.2f s, unpaced %.2f s; ratio %.2f"
          % (label, paced, unpaced, paced / unpaced))


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def print_timeline(title, runs, exit_ms):
    """The median moment of each step over the runs, in time order, with the
    resident memory after it. A step on another thread shows when it ended."""
    print("start-up timeline, %s (median of %d runs):" % (title, len(runs)))
    print("  %-14s %8s %8s %10s %9s" % ("step", "ms", "+ms", "KiB", "+KiB"))
    previous_ms, previous_kib = 0.0, 0
    moments = {step: median([run[step][0] for run in runs if step in run]) for step in runs[0]}
    for step in sorted(moments, key=moments.get):
        at = moments[step]
        kib = median([run[step][1] for run in runs if step in run])
        print("  %-14s %8.1f %8.1f %10d %9d" % (step, at, at - previous_ms, kib, kib - previous_kib))
        previous_ms, previous_kib = at, kib
    print("  %-14s %8.1f %8.1f" % ("exit", exit_ms, exit_ms - previous_ms))


def main():
    global WORK
    WORK = scratch_with_data()
    try:
        measure()
    finally:
        shutil.rmtree(WORK, ignore_errors=True)


PATHS = (("immediate", "1"), ("batched", "0"))  # DEZUDODI_GL_IMMEDIATE for each drawing path


def figure(output, prefix, pattern):
    """The number matched by `pattern` on the line of `output` starting with `prefix`."""
    for line in output.splitlines():
        if line.strip().startswith(prefix):
            found = re.search(pattern, line)
            if found:
                return float(found.group(1))
    return float("nan")


def measure():
    if "headless" in WANTED:
        print("== headless")
        print(run([os.path.join(BENCH, "bench_game"), "step", "60", "2000"]), end="")
        print(run([os.path.join(BENCH, "bench_game"), "step", "600", "300"]), end="")
    if "engine" in WANTED:
        print(run([os.path.join(BENCH, "bench_engine")]), end="")

    server = XServer()
    env = dict(os.environ, DISPLAY=server.display, ALSOFT_DRIVERS="null", DEZUDODI_PACING="off",
               XDG_CONFIG_HOME=os.path.join(WORK, "config"))
    summary = []
    try:
        print("== in a window under Xvfb")
        costs = {}  # (figure, path): the least ms over the rounds
        for round_number in range(ROUNDS):
            # Each round swaps the order, so a change in the machine's load between the
            # two paths does not always fall on the same one.
            for path, immediate in PATHS if round_number % 2 == 0 else reversed(PATHS):
                measure_drawing(path, dict(env, DEZUDODI_GL_IMMEDIATE=immediate), costs)
        for path, _ in PATHS:
            if ("late-game frame", path) in costs:
                summary.append("late-game frame, %s drawing: %.2fx the floor"
                               % (path, costs["late-game frame", path] / costs["floor frame", path]))
            if ("60 outlined text lines", path) in costs:
                lines_ms = costs["60 outlined text lines", path]
                ratio = (" = %.2fx the floor frame" % (lines_ms / costs["floor frame", path])
                         if ("floor frame", path) in costs else "")
                summary.append("60 outlined text lines, %s drawing: %.2f ms%s" % (path, lines_ms, ratio))
        for name in ("floor frame", "late-game frame", "empty frame", "100 sprites", "60 outlined text lines"):
            if (name, "batched") in costs and (name, "immediate") in costs:
                summary.append("%s, batched drawing (the default) against immediate: %.2fx"
                               % (name, costs[name, "batched"] / costs[name, "immediate"]))
        if "startup" in WANTED or "memory" in WANTED:
            summary += measure_startup(env)
        if "pacing" in WANTED:
            paced_against_unpaced("the real game on the menu", [os.path.join(BUILD, "dezudodi")], env)
            paced_against_unpaced("a late game (level 6, 60 people) in the game's own loop",
                                  [os.path.join(BENCH, "bench_game_gl"), "loop", "late"], env)
    finally:
        server.stop()
    print("== summary (ratios within this run)")
    for line in summary:
        print("  " + line)


def keep_least(costs, name, path, ms):
    costs[name, path] = min(ms, costs.get((name, path), ms))


def measure_drawing(path, env, costs):
    """One run of the window's drawing figures on one path, each kept in `costs` if
    it is the least so far: a busy machine only ever adds time."""
    if "frame" in WANTED:
        print("-- %s drawing" % path)
        output = run([os.path.join(BENCH, "bench_game_gl"), "frame", "600"], cwd=WORK, env=env)
        print(output, end="")
        keep_least(costs, "floor frame", path, figure(output, "window frame, floor", r": ([0-9.]+) ms"))
        keep_least(costs, "late-game frame", path, figure(output, "window frame, late game", r": ([0-9.]+) ms ="))
    if "engine" in WANTED:
        print("-- %s drawing" % path)
        output = run([os.path.join(BENCH, "bench_engine_gl")], env=env)
        print(output, end="")
        keep_least(costs, "60 outlined text lines", path, figure(output, "60 text lines", r"\(\+([-0-9.]+),") / 1000)
        keep_least(costs, "100 sprites", path, figure(output, "100 sprites ", r"\(\+([-0-9.]+),") / 1000)
        keep_least(costs, "empty frame", path, figure(output, "empty frame", r"([0-9.]+) us") / 1000)


def measure_startup(env):
    """Start-up against the bare program, its timeline, and the peak memory figures."""
    game_start, game_memory, game_steps, bare_start, bare_memory, bare_steps = [], [], [], [], [], []
    for _ in range(STARTS):
        seconds, kib, steps = timed_run([os.path.join(BENCH, "bench_game_gl"), "startup"], env)
        game_start.append(seconds)
        game_memory.append(kib)
        game_steps.append(steps)
        seconds, kib, steps = timed_run([os.path.join(BENCH, "bench_bare_window")], env)
        bare_start.append(seconds)
        bare_memory.append(kib)
        bare_steps.append(steps)
    game_s, bare_s = median(game_start), median(bare_start)
    print_timeline("bare SDL + GL program", bare_steps, 1000 * bare_s)
    print_timeline("game", game_steps, 1000 * game_s)
    game_frame = median([steps["first-frame"][0] for steps in game_steps])
    bare_frame = median([steps["first-frame"][0] for steps in bare_steps])
    print("start-up to the first Menu frame on screen: %.1f ms; bare SDL + GL window to its first swap: %.1f ms; "
          "ratio %.2f (median of %d)" % (game_frame, bare_frame, game_frame / bare_frame, STARTS))
    print("start-up to the exit right after that frame: %.1f ms; bare program: %.1f ms; ratio %.2f"
          % (1000 * game_s, 1000 * bare_s, game_s / bare_s))
    game_kib, bare_kib = max(game_memory), max(bare_memory)
    print("peak memory at the first Menu frame: %d KiB; bare program: %d KiB; ratio %.2f"
          % (game_kib, bare_kib, game_kib / bare_kib))
    _, played_kib, _ = timed_run([os.path.join(BUILD, "dezudodi")], env, stop_after=5.0)
    print("peak memory of the game after 5 s at the menu: %d KiB; ratio to the bare program %.2f"
          % (played_kib, played_kib / bare_kib))
    _, late_kib, _ = timed_run([os.path.join(BENCH, "bench_game_gl"), "frame", "600"], env)
    print("peak memory of the late-game frame benchmark: %d KiB; ratio to the bare program %.2f"
          % (late_kib, late_kib / bare_kib))
    return ["start-up to the first Menu frame: %.2fx the bare program (to exit: %.2fx)"
            % (game_frame / bare_frame, game_s / bare_s),
            "peak memory at the first Menu frame: %.2fx the bare program; after 5 s at the menu: %.2fx"
            % (game_kib / bare_kib, played_kib / bare_kib)]

if __name__ == "__main__":
    main()
