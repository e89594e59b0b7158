"""The game's clock moves as a machine's can: set back while a game is on, and
through the 49.7-day wrap of the tick count. No time passes in the frame that sees
it; the session goes on and plays back to the same end."""

import os
import subprocess
import tempfile
import unittest

from harness import DATA, GameSession, logical_to_pixel

SIM = os.environ.get("DEZUDODI_SIM", "")
STEP_CLOCK = os.environ.get("DEZUDODI_STEP_CLOCK", "")

# What the preloaded clock does, in milliseconds.
CASES = [
    ("set back 4.9 s, 5 s into the session", {"DEZUDODI_CLOCK_STEP_AT": "5000", "DEZUDODI_CLOCK_STEP": "-4900"}),
    ("the tick count wraps 3 s into the session", {"DEZUDODI_CLOCK_START": str(2 ** 32 - 3000)}),
]
SESSION_SECONDS = 7.0


def final_line(output):
    return next(line for line in output.splitlines() if line.startswith("frames "))


class ClockTest(unittest.TestCase):
    def test_a_clock_that_steps_back_passes_no_time(self):
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        self.assertTrue(SIM and STEP_CLOCK, "DEZUDODI_SIM or DEZUDODI_STEP_CLOCK is not set")
        for what, clock in CASES:
            with self.subTest(what):
                session = GameSession(extra_env=dict(clock, LD_PRELOAD=STEP_CLOCK))
                self.addCleanup(session.close)
                session.find_window()
                session.settle(1.0)
                session.click(*logical_to_pixel(160, 60))  # "play game"
                session.settle(SESSION_SECONDS - 1.0)
                session.request_close()
                self.assertEqual(session.wait(), 0)
                with tempfile.TemporaryDirectory() as scratch:
                    result = subprocess.run([SIM, "play", os.path.join(session.workdir, "last.replay")],
                                            capture_output=True, text=True, timeout=120, cwd=scratch)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn(": the same", result.stdout)
                line = final_line(result.stdout)
                self.assertIn("scene Game", line)
                # The time the scenes saw: no step back taken off it, never more than the
                # session took.
                seconds = float(line.split()[3].rstrip("s"))
                self.assertGreater(seconds, SESSION_SECONDS / 2, line)
                self.assertLess(seconds, SESSION_SECONDS + 5.0, line)


if __name__ == "__main__":
    unittest.main()
