"""The game in a real window: caption and size, closing, Alt+F4, input reaching
the engine, and the start-up failure without a display."""

import os
import unittest

from harness import DATA, GameSession, logical_to_pixel

# Where the stand-in scene leaves its marks, in logical units.
KEY_ROW_Y, KEY_ROW_START = 228, 10
MARK_HALF = 4  # the mark is 8x8 units


def mark_box(x, y):
    """The window pixel box covered by a mark centred at logical (x, y)."""
    px, py = logical_to_pixel(x, y)
    return px - 2 * MARK_HALF + 2, py - 2 * MARK_HALF + 2, px + 2 * MARK_HALF - 2, py + 2 * MARK_HALF - 2


class WindowTest(unittest.TestCase):
    def start(self, *args):
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        session = GameSession(args)
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.0)
        return session

    def test_window_has_its_caption_and_size(self):
        session = self.start()
        self.assertEqual(session.caption(), "dezudodi!")
        self.assertEqual(session.size(), (640, 480))
        shot = session.screenshot("window")
        self.assertGreater(shot.distinct_colours(), 1, "the window shows nothing but one colour")

    def test_any_argument_still_opens_the_640x480_mode(self):
        session = self.start("--anything")
        self.assertEqual(session.size(), (640, 480))

    def test_close_request_ends_with_code_0_and_saves_the_table(self):
        session = self.start()
        session.request_close()
        self.assertEqual(session.wait(), 0)
        self.assertEqual(session.stdout, b"")
        scores = session.file("scores.dat")
        self.assertIsNotNone(scores, "scores.dat was not written")
        self.assertEqual(len(scores), 280)
        self.assertEqual(scores[:7], b"borvik\0")  # the default table, row 0

    def test_alt_f4_ends_with_code_0(self):
        session = self.start()
        session.key("alt+F4")
        self.assertEqual(session.wait(), 0)

    def test_right_alt_f4_does_not_quit(self):
        session = self.start()
        session.key("ISO_Level3_Shift+F4")
        session.settle(0.5)
        self.assertIsNone(session.process.poll())

    def test_a_click_and_a_key_reach_the_engine(self):
        session = self.start()
        target = (100, 90)
        session.move(*logical_to_pixel(150, 150))
        session.settle()
        before = session.screenshot()
        session.click(*logical_to_pixel(*target))
        session.key("a")
        session.move(*logical_to_pixel(150, 150))  # the reticule out of the way
        session.settle(0.5)
        after = session.screenshot("input")
        self.assertGreater(after.region_differs(before, *mark_box(*target)), 10, "no mark where the click landed")
        self.assertGreater(after.region_differs(before, *mark_box(KEY_ROW_START, KEY_ROW_Y)), 10,
                           "no mark for the key press")
        # An untouched place stays as it was.
        self.assertEqual(after.region_differs(before, *mark_box(250, 40)), 0)


class NoDisplayTest(unittest.TestCase):
    def test_without_a_display_it_says_so_and_exits_1(self):
        session = GameSession(with_display=False)
        self.addCleanup(session.close)
        self.assertEqual(session.wait(), 1)
        self.assertEqual(session.stdout, b"couldn't initialise SDL\n")


if __name__ == "__main__":
    unittest.main()
