"""Writes that fail while a name is being typed -- a full disk, a file size limit, a
closed stderr, a table that may not be written -- cost neither the game nor the
name: the table is saved where it can be, and a save that fails shows on screen."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import DATA, WIDTH, GameSession, logical_to_pixel
from test_playthrough import old_table, read_table

NOTICE_CORNER = (WIDTH - 200, 0, WIDTH, 24)  # where the comforts' notices go
REPLAY_STOPPED = rb"the replay stops here, last.replay cannot be written: "


class FailedWritesTest(unittest.TestCase):
    def start(self, **kwargs):
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        session = GameSession(scores=old_table(), **kwargs)
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.5)
        return session

    @staticmethod
    def type_name(session, name):
        """From the menu to the name-entry screen, with `name` typed and no return."""
        session.click(*logical_to_pixel(160, 60))  # play
        session.settle(1.0)
        session.key("Escape")  # give up: "game over" a second later
        session.settle(1.5)
        session.click(*logical_to_pixel(160, 120))
        session.settle(2.0)  # the name-entry screen up, even on a busy machine
        session.type_text(name)
        session.settle(0.3)

    def close_and_read_table(self, session):
        session.request_close()
        self.assertEqual(session.wait(), 0, session.stderr)
        return read_table(session.file("scores.dat"))

    def test_a_full_disk_saves_the_name_over_the_old_table(self):
        if os.geteuid() != 0:
            self.skipTest("mounting a small file system needs the superuser")
        mount = tempfile.mkdtemp(prefix="dezudodi-full-")
        self.addCleanup(shutil.rmtree, mount, True)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16m", "dezudodi-full", mount], check=True)
        self.addCleanup(subprocess.run, ["umount", "-l", mount], check=False)

        def fill(workdir):
            """Every block of the disk taken: the replay's first flush finds no room."""
            with open(os.path.join(workdir, "filler"), "wb", buffering=0) as filler:
                try:
                    while True:
                        filler.write(b"\1" * 4096)
                except OSError:
                    pass

        session = self.start(parent=mount, prepare=fill)
        self.type_name(session, "full")
        session.settle(1.5)  # the replay's next flush meets the full disk
        session.key("Return")
        session.settle(0.5)
        rows = self.close_and_read_table(session)
        self.assertEqual(rows[0][0], "full")
        self.assertEqual(rows[1][0], "old0")
        self.assertRegex(session.stderr, REPLAY_STOPPED + rb"No space left on device\n")
        self.assertNotIn(b"could not save", session.stderr)
        self.assertEqual(sorted(os.listdir(session.workdir)).count("scores.dat"), 1)
        self.assertFalse([n for n in os.listdir(session.workdir) if ".partial-" in n], "a temporary left behind")

    def test_a_file_size_limit_stops_the_replay_but_not_the_game(self):
        # 512 bytes: the table fits, the replay's first lines do not.
        session = self.start(command=["prlimit", "--fsize=512", os.environ["DEZUDODI_GAME"]])
        self.type_name(session, "limit")
        session.key("Return")
        session.settle(0.5)
        rows = self.close_and_read_table(session)
        self.assertEqual(rows[0][0], "limit")
        self.assertEqual(len(session.stderr.splitlines()), 1, session.stderr)
        self.assertRegex(session.stderr, REPLAY_STOPPED + rb"File too large\n")

    def test_a_failed_save_shows_on_screen_for_a_moment(self):
        for writable in (True, False):
            with self.subTest(writable=writable):
                session = self.start(prepare=None if writable else lambda w: os.chmod(
                    os.path.join(w, "scores.dat"), 0o444))
                self.type_name(session, "shown")
                session.key("Return")
                session.settle(0.5)
                shown = session.screenshot("failed-save-%s" % ("none" if writable else "notice"))
                session.settle(3.5)
                gone = session.screenshot()
                differs = shown.region_differs(gone, *NOTICE_CORNER)
                rows = self.close_and_read_table(session)
                if writable:
                    self.assertEqual(differs, 0, "a notice without a failure")
                    self.assertEqual(rows[0][0], "shown")
                else:
                    self.assertGreater(differs, 50, "no notice")
                    self.assertEqual(rows[0][0], "old0")
                    self.assertIn(b"could not save scores.dat: the file is read-only\n", session.stderr)

    def test_a_closed_stderr_does_not_end_the_game(self):
        # The failed save of a read-only table says so on stderr, which nobody reads.
        session = self.start(prepare=lambda w: os.chmod(os.path.join(w, "scores.dat"), 0o444))
        session.process.stderr.close()
        session.process.stderr = None  # so that closing the session does not read it
        self.type_name(session, "pipe")
        session.key("Return")
        session.settle(0.5)
        self.assertIsNone(session.process.poll(), "the game ended")
        session.request_close()
        self.assertEqual(session.process.wait(timeout=20), 0)


if __name__ == "__main__":
    unittest.main()
