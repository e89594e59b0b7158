"""What the game says on stderr, and only that: one line for each data file that
cannot be loaded and for a save that fails, the game going on as before; nothing
from the sound libraries when the machine has no usable sound device, unless the
player asked for their logging."""

import os
import shutil
import tempfile
import unittest

from harness import DATA, GameSession

MISSING = ["dbd8.glf", "images/grass.tga", "sounds/gunshot1.wav", "sounds/slick.mp3"]
BROKEN = "images/shadow.tga"  # present, but not an image


def take_away_data(workdir):
    for name in MISSING:
        os.remove(os.path.join(workdir, name))
    with open(os.path.join(workdir, BROKEN), "wb") as f:
        f.write(b"not an image at all")


def make_scores_a_folder(workdir):
    os.mkdir(os.path.join(workdir, "scores.dat"))


class DiagnosticsTest(unittest.TestCase):
    def run_and_close(self, **options):
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        session = GameSession(**options)
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.5)
        shot = session.screenshot()
        session.request_close()
        self.assertEqual(session.wait(), 0, session.stderr)
        self.assertEqual(session.stdout, b"")
        return session, shot

    def test_each_data_file_that_cannot_be_loaded_says_so_once(self):
        session, shot = self.run_and_close(prepare=take_away_data)
        lines = session.stderr.decode().splitlines()
        expected = ["dezudodi: could not load %s: No such file or directory" % name for name in MISSING]
        expected.append("dezudodi: could not load %s: not a TGA image of at most 4096 pixels a side" % BROKEN)
        self.assertEqual(sorted(lines), sorted(expected))
        self.assertGreater(shot.distinct_colours(), 1, "the menu is still drawn")
        self.assertIsNotNone(session.file("scores.dat"), "the game went on to save its table")

    def test_a_save_that_fails_says_so_and_the_game_ends_as_usual(self):
        session, _ = self.run_and_close(prepare=make_scores_a_folder)
        self.assertEqual(session.stderr, b"dezudodi: cannot read scores.dat: not a regular file: the default table "
                                         b"is used\ndezudodi: could not save scores.dat: Is a directory\n")
        self.assertTrue(os.path.isdir(os.path.join(session.workdir, "scores.dat")))

    def test_the_sound_libraries_are_quiet_unless_asked(self):
        # OpenAL Soft through ALSA to a device no machine has: the failure of a
        # machine without a sound card, on any machine.
        folder = tempfile.mkdtemp(prefix="dezudodi-openal-")
        self.addCleanup(shutil.rmtree, folder, True)
        conf = os.path.join(folder, "openal.conf")
        with open(conf, "w") as f:
            f.write("[alsa]\ndevice = dezudodi-no-such-device\n")
        for asked in (False, True):
            with self.subTest(log_level_set=asked):
                env = {"ALSOFT_DRIVERS": "alsa", "ALSOFT_CONF": conf}
                if asked:
                    env["ALSOFT_LOGLEVEL"] = "1"
                session, _ = self.run_and_close(extra_env=env)
                if asked:
                    self.assertIn(b"dezudodi-no-such-device", session.stderr)
                else:
                    self.assertEqual(session.stderr, b"")


if __name__ == "__main__":
    unittest.main()
