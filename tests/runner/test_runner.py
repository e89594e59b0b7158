"""dezudodi-sim run as a process: wrong arguments get the usage line and exit 2,
hostile replays are refused with a reason and without reading them whole, a replay
that cannot be written is an error, and no way out leaves its scratch folder behind."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

SIM = os.environ.get("DEZUDODI_SIM", "")
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "replays", "autopilot-12.replay")


def run(*args, cwd=None, env=None, timeout=120):
    return subprocess.run([SIM, *args], capture_output=True, text=True, cwd=cwd, env=env, timeout=timeout)


class RunnerTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(SIM, "DEZUDODI_SIM is not set")
        self.dir = tempfile.mkdtemp(prefix="dezudodi-runner-test-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def test_wrong_arguments_get_the_usage_line_and_exit_2(self):
        cases = [
            ("no command", []),
            ("unknown command", ["replay", "x"]),
            ("play without a file", ["play"]),
            ("play an empty name", ["play", ""]),
            ("play two files", ["play", "a", "b"]),
            ("empty --scores", ["play", "x", "--scores", ""]),
            ("--scores without a value", ["play", "x", "--scores"]),
            ("auto's option to play", ["play", "x", "--record", "y"]),
            ("infinite minutes", ["auto", "--seed", "1", "--minutes", "inf"]),
            ("not a number of minutes", ["auto", "--seed", "1", "--minutes", "nan"]),
            ("minutes past a day", ["auto", "--seed", "1", "--minutes", "1e30"]),
            ("negative minutes", ["auto", "--seed", "1", "--minutes", "-1"]),
            ("empty minutes", ["auto", "--seed", "1", "--minutes", ""]),
            ("empty seed", ["auto", "--seed", "", "--minutes", "1"]),
            ("negative seed", ["auto", "--seed", "-1", "--minutes", "1"]),
            ("seed past 32 bits", ["auto", "--seed", "4294967296", "--minutes", "1"]),
            ("no seed", ["auto", "--minutes", "1"]),
            ("no minutes", ["auto", "--seed", "1"]),
            ("empty --record", ["auto", "--seed", "1", "--minutes", "1", "--record", ""]),
            ("a window for the autopilot", ["auto", "--seed", "1", "--minutes", "1", "--window"]),
            ("a file for the autopilot", ["auto", "--seed", "1", "--minutes", "1", "x.replay"]),
        ]
        for what, args in cases:
            with self.subTest(what):
                result = run(*args, cwd=self.dir, timeout=20)
                self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                self.assertIn("usage: dezudodi-sim play FILE", result.stderr)
                self.assertNotIn("terminate", result.stderr)

    def test_hostile_replays_are_refused_with_a_reason(self):
        with open(GOLDEN, "rb") as f:
            good = f.read()
        header = b"".join(good.splitlines(keepends=True)[:3])
        cases = [
            ("a device without end", "/dev/zero", "binary data"),
            ("a directory", self.dir, "cannot read"),
            ("empty frames past any session", self.write("dots.replay", header + b".\n" * (5 << 20)),
             "lines, more than any session writes"),
            ("a huge repeat", self.write("repeat.replay", header + b"16,0\n" + b"*134217728\n" * 2),
             "frames, more than any session holds"),
            ("one endless line", self.write("long.replay", header + b"16" + b",0" * 40000 + b"\n"),
             "longer than"),
            ("cut mid-line", self.write("cut.replay", good[:len(good) // 2 + 3]), "--partial plays what is there"),
            ("a newer format", self.write("new.replay", b"dezudodi-replay 99\n" + good[good.index(b"\n") + 1:]),
             "version 99 is not supported"),
        ]
        for what, path, reason in cases:
            with self.subTest(what):
                result = run("play", path, cwd=self.dir, timeout=60)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn("refused", result.stdout)
                self.assertIn(reason, result.stdout)

    def test_a_cut_replay_plays_with_partial(self):
        with open(GOLDEN, "rb") as f:
            good = f.read()
        cut = self.write("cut.replay", good[:len(good) // 2 + 3])
        result = run("play", cut, "--partial", cwd=self.dir)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("no end line (partial replay)", result.stdout)

    def test_a_replay_that_cannot_be_written_is_an_error(self):
        cases = [
            ("a folder that does not exist", self.path("none/s.replay"), "cannot write the replay"),
            ("a full disk", "/dev/full", "No space left on device"),
        ]
        for what, target, reason in cases:
            with self.subTest(what):
                result = run("auto", "--seed", "3", "--minutes", "0.5", "--quiet", "--record", target, cwd=self.dir)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(reason, result.stderr)

    def test_no_way_out_leaves_the_scratch_folder(self):
        temp = self.path("temp")
        os.mkdir(temp)
        env = dict(os.environ, TMPDIR=temp)

        def scratch():
            return [name for name in os.listdir(temp) if name.startswith("dezudodi-sim-")]

        out_of_memory = os.environ.get("DEZUDODI_FAIL_AFTER_MKDTEMP", "")
        ways = ["finished", signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGABRT, signal.SIGKILL]
        if out_of_memory:
            ways.append("out of memory")  # every allocation fails from the folder's making on
        for how in ways:
            with self.subTest(str(how)):
                minutes = "0.1" if how == "finished" else "600"
                run_env = dict(env, LD_PRELOAD=out_of_memory) if how == "out of memory" else env
                process = subprocess.Popen([SIM, "auto", "--seed", "5", "--minutes", minutes, "--quiet"],
                                           cwd=self.dir, env=run_env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                if how not in ("finished", "out of memory"):
                    deadline = time.time() + 10
                    while not scratch() and time.time() < deadline:
                        time.sleep(0.05)
                    self.assertTrue(scratch(), "the run made no scratch folder")
                    process.send_signal(how)
                code = process.wait(timeout=60)
                if how == "out of memory":
                    self.assertNotEqual(code, 0)
                # The guardian removes it once the process is gone.
                deadline = time.time() + 10
                while scratch() and time.time() < deadline:
                    time.sleep(0.05)
                self.assertEqual(scratch(), [])


if __name__ == "__main__":
    unittest.main()
