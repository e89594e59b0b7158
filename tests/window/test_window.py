"""The game in a real window: caption, size and icon, closing, Alt+F4, input
reaching the engine, and the start-up failure without a display."""

import os
import unittest

from harness import DATA, GameSession, logical_to_pixel


def box(x, y, half):
    """The window pixel box of half-size `half` units around logical (x, y)."""
    px, py = logical_to_pixel(x, y)
    return px - 2 * half, py - 2 * half, px + 2 * half, py + 2 * half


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

    def test_window_carries_the_games_icon(self):
        session = self.start()
        icon = session.x("xprop", "-id", session.window, "_NET_WM_ICON")
        # The icon's picture with its transparency (xprop draws it, blanks where clear).
        self.assertRegex(icon, r"Icon \(32 x 32\)")
        rows = [row for row in icon.splitlines()[1:] if row.strip("\t")]
        self.assertEqual(len(rows), 32, icon)
        self.assertTrue(any(row.strip() for row in rows), "an empty icon")
        self.assertTrue(any(row.strip("\t").startswith(" ") for row in rows), "an icon with no clear pixels")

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
        # Out of the way, below the walking strip, so the marine stays put.
        session.move(*logical_to_pixel(300, 20))
        session.settle()
        before = session.screenshot()

        # A click on "Soviet campaign" moves the selection marks over to it.
        session.click(*logical_to_pixel(240, 95))
        session.move(*logical_to_pixel(300, 20))
        session.settle(0.5)
        chosen = session.screenshot("menu-soviet")
        self.assertGreater(chosen.region_differs(before, *box(240, 95, 70)), 50, "the click changed nothing")
        self.assertGreater(chosen.region_differs(before, *box(80, 95, 60)), 50, "the US marks stayed")

        # The right arrow walks the marine off his spot on the strip.
        session.x("xdotool", "keydown", "Right")
        session.settle(0.6)
        session.x("xdotool", "keyup", "Right")
        session.settle(0.3)
        walked = session.screenshot("menu-walked")
        self.assertGreater(walked.region_differs(chosen, *box(160, 158, 12)), 50, "the key moved nothing")
        # The texts below the strip stay as they were.
        self.assertEqual(walked.region_differs(chosen, *box(160, 50, 8)), 0)


class NoDisplayTest(unittest.TestCase):
    def test_without_a_display_it_says_so_and_exits_1(self):
        session = GameSession(with_display=False)
        self.addCleanup(session.close)
        self.assertEqual(session.wait(), 1)
        self.assertEqual(session.stdout, b"couldn't initialise SDL\n")
        # And why, in SDL's own words, on stderr.
        self.assertRegex(session.stderr, rb"^dezudodi: SDL would not start: [^\n]+\n$")


if __name__ == "__main__":
    unittest.main()
