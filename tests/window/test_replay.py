"""A session played in a real window is kept as "last.replay" and plays back
headless, and in a window, to the same game: same state, same drawing, same table."""

import os
import struct
import subprocess
import tempfile
import unittest

from harness import DATA, GameSession, logical_to_pixel

SIM = os.environ.get("DEZUDODI_SIM", "")


def table_anyone_enters():
    """Ten rows so low that any result makes the table, so the game asks for a name."""
    row = struct.pack("<15sBB3xiB3x", b"low", 1, 1, -100000, 1)
    return row * 10


def final_line(output):
    return next(line for line in output.splitlines() if line.startswith("frames "))


class ReplayTest(unittest.TestCase):
    def play_a_short_game(self, session):
        session.find_window()
        session.settle(1.0)
        session.click(*logical_to_pixel(240, 95))  # "Soviet campaign"
        session.settle(0.3)
        session.click(*logical_to_pixel(160, 60))  # "play game"
        session.settle(1.0)
        session.hold_key("Right", 0.6)
        session.hold_key("w", 0.4)
        session.hold_button(1, logical_to_pixel(60, 60), 0.8)  # walk to a point
        session.hold_button(3, logical_to_pixel(250, 180), 0.6)  # shoot
        session.key("p")
        session.settle(0.4)
        session.key("p")
        session.settle(0.3)
        session.key("Escape")  # give up: "game over" is accepted from 0.5 s on
        session.settle(1.2)
        session.click(*logical_to_pixel(160, 120))
        session.settle(0.5)
        session.type_text("replay")
        session.key("Return")
        session.settle(0.8)
        session.key("space")  # the table, then back to the menu
        session.settle(0.8)
        session.request_close()
        self.assertEqual(session.wait(), 0)

    def test_a_window_session_plays_back_to_the_same_end(self):
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        self.assertTrue(SIM, "DEZUDODI_SIM is not set")
        session = GameSession(scores=table_anyone_enters())
        self.addCleanup(session.close)
        self.play_a_short_game(session)

        replay = os.path.join(session.workdir, "last.replay")
        self.assertTrue(os.path.exists(replay), "the game kept no replay")
        table = session.file("scores.dat")
        self.assertIn(b"replay", table, "the name typed did not reach the table")

        with tempfile.TemporaryDirectory() as scratch:
            kept = os.path.join(scratch, "scores.dat")
            headless = subprocess.run([SIM, "play", replay, "--scores", kept], capture_output=True,
                                      text=True, timeout=120, cwd=scratch)
            self.assertEqual(headless.returncode, 0, headless.stdout + headless.stderr)
            # The checksums the game wrote at its end agree with the playback's.
            self.assertIn(": the same", headless.stdout)
            self.assertIn("scene Menu", final_line(headless.stdout))
            with open(kept, "rb") as f:
                self.assertEqual(f.read(), table)

        # Played again in the window (which needs the data files beside it), at the
        # recorded speed, it ends on the same line.
        windowed = subprocess.run([SIM, "play", replay, "--window"], capture_output=True, text=True,
                                  timeout=180, cwd=session.workdir, env=session.env)
        self.assertEqual(windowed.returncode, 0, windowed.stdout + windowed.stderr)
        self.assertEqual(final_line(windowed.stdout), final_line(headless.stdout))
        # The playback left the player's own table alone.
        self.assertEqual(session.file("scores.dat"), table)

    def test_a_second_session_keeps_the_first_as_previous(self):
        first = GameSession()
        self.addCleanup(first.close)
        first.find_window()
        first.settle(0.5)
        first.request_close()
        self.assertEqual(first.wait(), 0)
        kept = first.file("last.replay")
        self.assertTrue(kept.startswith(b"dezudodi-replay "))
        second = subprocess.Popen([first.process.args[0]], cwd=first.workdir, env=first.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        first.process = second
        first.find_window()
        first.settle(0.5)
        first.request_close()
        self.assertEqual(first.wait(), 0)
        self.assertEqual(first.file("previous.replay"), kept)

    def play_back(self, replay, *args):
        with tempfile.TemporaryDirectory() as scratch:
            return subprocess.run([SIM, "play", replay, *args], capture_output=True, text=True, timeout=120,
                                  cwd=scratch)

    def test_a_session_closed_on_game_over_plays_back_the_same(self):
        # The game stops its music with the "game over" sting only when the music
        # plays: a playback must hear the track open as the session did.
        session = GameSession()
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.0)
        session.click(*logical_to_pixel(160, 60))  # "play game"
        session.settle(2.5)  # the level's banner, then the game's music
        session.key("Escape")
        session.settle(1.5)  # "game over" shows after a second
        session.request_close()
        self.assertEqual(session.wait(), 0)
        replay = os.path.join(session.workdir, "last.replay")
        with open(replay, "rb") as f:
            # The menu's track, then the game's.
            self.assertGreaterEqual(f.read().count(b" s+"), 2, "the tracks did not open in the session")
        result = self.play_back(replay)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn(": the same", result.stdout)
        self.assertIn("scene Game", final_line(result.stdout))

    def test_a_killed_session_leaves_its_replay_and_the_finished_one_before(self):
        first = GameSession()
        self.addCleanup(first.close)
        first.find_window()
        first.settle(0.5)
        first.request_close()
        self.assertEqual(first.wait(), 0)
        finished = first.file("last.replay")

        def start_again():
            first.process = subprocess.Popen([first.process.args[0]], cwd=first.workdir, env=first.env,
                                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            first.find_window()

        start_again()
        first.settle(2.5)
        first.process.kill()
        first.process.communicate()
        # What the killed session wrote, a second behind at most, plays as a partial replay.
        killed = os.path.join(first.workdir, "last.replay")
        result = self.play_back(killed, "--partial")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        frames = int(final_line(result.stdout).split()[1])
        self.assertGreater(frames, 20)

        # The next session keeps the finished replay, not the killed one, as previous.
        start_again()
        first.settle(0.5)
        first.request_close()
        self.assertEqual(first.wait(), 0)
        self.assertEqual(first.file("previous.replay"), finished)


if __name__ == "__main__":
    unittest.main()
