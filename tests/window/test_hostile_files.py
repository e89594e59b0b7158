"""Data files that would stall start-up: an image header declaring 65535 x 65535
pixels and pipes in the place of an image, a sample, the font and the music. The
game opens its window, answers a close request and ends as usual; each such file
counts as missing."""

import os
import struct
import unittest

from harness import DATA, GameSession


def huge_image_header():
    """A 4 KB TGA whose header declares 65535 x 65535 true-colour pixels."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 65535, 65535, 32, 8)
    return header + b"\x7f" * (4096 - len(header))


def put_hostile_files(workdir):
    with open(os.path.join(workdir, "images", "menu_bg.tga"), "wb") as f:
        f.write(huge_image_header())
    for name in ("images/grass.tga", "sounds/gunshot1.wav", "dbd8.glf", "sounds/slick.mp3"):
        path = os.path.join(workdir, name)
        os.remove(path)
        os.mkfifo(path)


class HostileFilesTest(unittest.TestCase):
    def test_start_up_goes_on_past_a_huge_image_and_pipes(self):
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        session = GameSession(prepare=put_hostile_files)
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.0)
        shot = session.screenshot("hostile-files")
        # The sprites that did load are drawn (the menu's figures on a grey field).
        self.assertGreater(shot.distinct_colours(), 2)
        session.request_close()
        self.assertEqual(session.wait(timeout=10), 0)
        self.assertIsNotNone(session.file("scores.dat"), "the table was not saved at the end")


if __name__ == "__main__":
    unittest.main()
