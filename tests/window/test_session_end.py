"""A session ended from outside while a name is being typed -- by a signal, or by
the display going away -- keeps the name in the table, as a close request does."""

import os
import signal
import time
import unittest

from harness import DATA, GameSession, logical_to_pixel
from test_playthrough import old_table, read_table


class SessionEndTest(unittest.TestCase):
    def name_being_typed(self, name):
        """A session on the name-entry screen with `name` typed and no return."""
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        session = GameSession(scores=old_table())
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.5)
        session.click(*logical_to_pixel(160, 60))  # play
        session.settle(1.0)
        session.key("Escape")  # give up: "game over" a second later
        session.settle(1.5)
        session.click(*logical_to_pixel(160, 120))
        session.settle(1.0)
        session.type_text(name)
        session.settle(0.3)
        self.assertEqual(read_table(session.file("scores.dat"))[0][0], "old0", "saved before the name was done")
        return session

    def test_a_signal_ends_the_session_and_keeps_the_name(self):
        for name in ("SIGHUP", "SIGQUIT", "SIGTERM", "SIGINT"):
            with self.subTest(signal=name):
                session = self.name_being_typed("sig")
                session.process.send_signal(getattr(signal, name))
                self.assertEqual(session.wait(), 0)
                rows = read_table(session.file("scores.dat"))
                self.assertEqual(rows[0][0], "sig")
                self.assertEqual(rows[1][0], "old0")

    def test_the_display_going_away_ends_the_session_and_keeps_the_name(self):
        session = self.name_being_typed("gone")
        session.server.process.kill()
        session.server.process.wait(timeout=10)
        # The game ends as Xlib would, with 1, after saying the connection to the X server broke.
        self.assertEqual(session.wait(), 1)
        self.assertRegex(session.stderr, rb"X (connection|server)")
        rows = read_table(session.file("scores.dat"))
        self.assertEqual(rows[0][0], "gone")
        self.assertEqual(rows[1][0], "old0")


if __name__ == "__main__":
    unittest.main()
