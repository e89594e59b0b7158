"""A whole session in a real window, played with the mouse and keyboard: the menu,
a campaign, a game with its first wave, walking, shooting, pausing, giving up, a
name typed into the table, the high-score screen, back to the menu and quit.
Its screenshots are kept as play-*.png with the other window tests' shots."""

import os
import struct
import time
import unittest

from harness import DATA, GameSession, logical_to_pixel

ROW = struct.Struct("<15sBB3xiB3x")  # one row of "scores.dat"


def old_table():
    """Ten modest rows, so whatever this session scores makes the table."""
    return b"".join(ROW.pack(b"old%d" % i, 1, 1, -1000 - i, 2) for i in range(10))


def read_table(data):
    rows = []
    for i in range(10):
        name, level, wave, score, side = ROW.unpack_from(data, 28 * i)
        rows.append((name.split(b"\0")[0].decode(), level, wave, score, side))
    return rows


def count(shot, box, test):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(shot.pixel(x, y)))


def light(p):
    return min(p) > 200


def radar_red(p):
    return p[0] > 180 and p[1] < 120 and p[2] < 120


def screen_box(x0, y0, x1, y1):
    """A box of logical screen units (y up) as window pixels (y down)."""
    left, bottom = logical_to_pixel(x0, y0)
    right, top = logical_to_pixel(x1, y1)
    return left, top, right, bottom


MESSAGE = screen_box(40, 152, 280, 170)   # the state messages, centred at (160, 160)
PAUSED = screen_box(110, 54, 210, 68)     # "paused" at (160, 60)
RADAR = screen_box(128, 8, 192, 32)       # the radar's box
BELOW_STRIP = (300, 20)                   # a resting place for the pointer on the menu


class PlayThroughTest(unittest.TestCase):
    def test_a_whole_session(self):
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        session = GameSession(scores=old_table())
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.5)

        # The menu: choose the US campaign, then play.
        session.move(*logical_to_pixel(*BELOW_STRIP))
        session.settle(0.5)
        session.screenshot("play-menu")
        session.click(*logical_to_pixel(80, 95))
        session.click(*logical_to_pixel(160, 60))
        started = time.time()
        session.move(*logical_to_pixel(250, 120))
        session.settle(0.2)
        opening = session.screenshot()
        self.assertEqual(count(opening, MESSAGE, light), 0, "a message before its half second")

        # The level's banner, then "get ready": two different texts in the message place.
        self.wait_until(started, 2.0)
        banner = session.screenshot("play-banner")
        self.assertGreater(count(banner, MESSAGE, light), 100, "no banner")
        self.wait_until(started, 5.0)
        ready = session.screenshot()
        self.assertGreater(count(ready, MESSAGE, light), 30, "no get ready")
        self.assertGreater(ready.region_differs(banner, *MESSAGE), 100)
        reds_before = count(ready, RADAR, radar_red)

        # About six seconds in, three agitators come onto the radar.
        self.wait_until(started, 7.0)
        busy = session.screenshot("play-game")
        self.assertEqual(count(busy, MESSAGE, light), 0, "the message outlasted its state")
        self.assertGreaterEqual(count(busy, RADAR, radar_red) - reds_before, 3 * 10, "no agitators on the radar")

        # Walk with the left button toward the upper right, then with the keys.
        before_walk = session.screenshot()
        session.hold_button(1, at=logical_to_pixel(260, 200), seconds=1.0)
        session.hold_key("a", seconds=0.5)
        walked = session.screenshot()
        self.assertGreater(walked.region_differs(before_walk, 0, 0, 640, 400), 20000, "the marine went nowhere")

        # Shoot with the right button, sweeping round the marine.
        for target in [(60, 60), (260, 60), (260, 180), (60, 180)]:
            session.hold_button(3, at=logical_to_pixel(*target), seconds=0.4)
        session.screenshot("play-shooting")

        # Pause: the field stands still and says so; P again goes on.
        session.key("p")
        session.settle(0.3)
        paused = session.screenshot("play-paused")
        self.assertGreater(count(paused, PAUSED, light) + count(paused, PAUSED, lambda p: min(p) > 140), 20)
        session.settle(1.0)
        still = session.screenshot()
        self.assertEqual(still.region_differs(paused, 0, 0, 640, 400), 0, "the game moved while paused")
        session.key("p")
        session.settle(1.0)
        going = session.screenshot()
        self.assertGreater(going.region_differs(still, 0, 0, 640, 400), 0, "the game stayed frozen")

        # Escape gives up: "game over" a second later, and a click then ends the game.
        session.key("Escape")
        session.settle(1.5)
        over = session.screenshot("play-game-over")
        self.assertGreater(count(over, MESSAGE, light), 30, "no game over")
        session.click(*logical_to_pixel(160, 120))
        session.settle(1.0)

        # The result made the table: type a name and return.
        entry = session.screenshot("play-name-entry")
        self.assertGreater(entry.region_differs(over, 0, 0, 640, 480), 640 * 480 // 2)
        session.type_text("tester")
        session.key("Return")
        session.settle(1.0)
        table = session.screenshot("play-high-scores")
        self.assertGreater(table.region_differs(entry, 0, 0, 640, 480), 1000)

        # The name is on disk at once, at the top of the table.
        rows = read_table(session.file("scores.dat"))
        self.assertEqual(rows[0][0], "tester")
        self.assertEqual(rows[0][1:3], (1, 1))
        self.assertEqual(rows[0][4], 2, "the US campaign's side")
        self.assertEqual(rows[1][0], "old0")
        self.assertEqual(rows[9][0], "old8")

        # Back to the menu, and quit.
        session.key("space")
        session.settle(1.0)
        menu_again = session.screenshot()
        self.assertGreater(menu_again.region_differs(table, 0, 0, 640, 480), 640 * 480 // 2)
        session.click(*logical_to_pixel(160, 40))
        self.assertEqual(session.wait(), 0)
        self.assertEqual(session.stdout, b"")
        self.assertEqual(read_table(session.file("scores.dat"))[0][0], "tester")

    @staticmethod
    def wait_until(started, seconds):
        delay = started + seconds - time.time()
        if delay > 0:
            time.sleep(delay)


if __name__ == "__main__":
    unittest.main()
