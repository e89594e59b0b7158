"""The picture scales with the window on a 3840x2160 screen: full screen shows the
640x480 picture four times over, centred in black, pixel for pixel the 1x picture of
the same replay frame blown up; a window resized to 1280x960 shows it twice over;
a click on a menu item at 1x, 2x and 4x chooses that item; a game resized while it
is played plays back the same; and the window's size is remembered, an absurd
remembered size passed over with a word on stderr."""

import os
import subprocess
import tempfile
import unittest

from harness import DATA, HEIGHT, WIDTH, GameSession, logical_to_pixel, wait_for_line

SIM = os.environ.get("DEZUDODI_SIM", "")
REPLAY = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "replays", "autopilot-35.replay"))
SCREEN = (3840, 2160)
STILL = 60  # a frame of that replay: the title menu, sprites, text and all
SETTINGS = "config/dezudodi/settings"


def rows(shot, x, y, width, height):
    """The box's pixels, one bytes object per row."""
    stride = shot.width * 3
    return [shot.pixels[(y + r) * stride + x * 3:(y + r) * stride + (x + width) * 3] for r in range(height)]


def enlarged(picture_rows, times):
    """Nearest-neighbour enlargement: each pixel a times x times square."""
    out = []
    for row in picture_rows:
        wide = b"".join(row[i:i + 3] * times for i in range(0, len(row), 3))
        out.extend([wide] * times)
    return out


def differing_pixels(a_rows, b_rows):
    count = 0
    for a, b in zip(a_rows, b_rows):
        if a != b:
            count += sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
    return count


def all_black(shot, x, y, width, height):
    return all(row == bytes(len(row)) for row in rows(shot, x, y, width, height))


def screen_point(logical, scale, left, top):
    """A point of the 320x240 logical screen to the screen pixel in the middle of the
    scaled game pixel under it."""
    px, py = logical_to_pixel(*logical)
    return left + scale * px + scale // 2, top + scale * py + scale // 2


class ScalingTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        self.assertTrue(SIM, "DEZUDODI_SIM is not set")

    def still(self, *options, resize_to=None):
        """The screen showing the replay's still frame; with `resize_to`, the window
        resized to it on an earlier frame."""
        holds = "%d,%d" % (STILL // 2, STILL) if resize_to else str(STILL)
        session = GameSession(command=[SIM], args=["play", REPLAY, "--window", *options, "--hold", holds],
                              screen=SCREEN)
        self.addCleanup(session.close)
        session.find_window()
        if resize_to:
            wait_for_line(session, "holding frame %d" % (STILL // 2))
            session.resize(*resize_to)
            session.request_close()
        wait_for_line(session, "holding frame %d" % STILL)
        session.settle(0.3)
        shot = session.screenshot()
        session.request_close()
        self.assertEqual(session.wait(timeout=60), 0, session.stdout)
        return shot

    def test_full_screen_and_a_larger_window_show_the_1x_picture_enlarged_exactly(self):
        one = self.still()
        one_rows = rows(one, 0, 0, WIDTH, HEIGHT)
        self.assertGreater(one.distinct_colours(), 50, "the 1x picture is empty")

        full = self.still("--full-screen")
        left, top = (SCREEN[0] - 4 * WIDTH) // 2, (SCREEN[1] - 4 * HEIGHT) // 2
        self.assertEqual(differing_pixels(rows(full, left, top, 4 * WIDTH, 4 * HEIGHT), enlarged(one_rows, 4)), 0,
                         "the full-screen picture is not the 1x one four times over")
        self.assertTrue(all_black(full, 0, 0, SCREEN[0], top), "above the picture")
        self.assertTrue(all_black(full, 0, top + 4 * HEIGHT, SCREEN[0], top), "below the picture")
        self.assertTrue(all_black(full, 0, top, left, 4 * HEIGHT), "left of the picture")
        self.assertTrue(all_black(full, left + 4 * WIDTH, top, left, 4 * HEIGHT), "right of the picture")

        twice = self.still(resize_to=(2 * WIDTH, 2 * HEIGHT))
        self.assertEqual(differing_pixels(rows(twice, 0, 0, 2 * WIDTH, 2 * HEIGHT), enlarged(one_rows, 2)), 0,
                         "the 1280x960 window does not show the 1x picture twice over")

    def test_a_click_on_quit_quits_at_every_scale(self):
        quit_item = (160, 40)
        cases = [
            ("1x", {}, (), None, 1, (0, 0)),
            ("2x", {"screen": SCREEN}, (), (2 * WIDTH, 2 * HEIGHT), 2, (0, 0)),
            ("4x", {"screen": SCREEN}, ("full-screen",), None, 4,
             ((SCREEN[0] - 4 * WIDTH) // 2, (SCREEN[1] - 4 * HEIGHT) // 2)),
        ]
        for name, kwargs, args, resize_to, scale, origin in cases:
            with self.subTest(scale=name):
                session = GameSession(args=args, **kwargs)
                self.addCleanup(session.close)
                session.find_window()
                session.settle(1.0)
                if resize_to:
                    session.resize(*resize_to)
                    session.settle(0.5)
                # Held a while: a 4K picture drawn in software takes long frames, and a
                # press let go within one frame is never seen. Just off the item, on the
                # picture: nothing happens.
                session.hold_button(1, screen_point((160, 30), scale, *origin), 0.4)
                session.settle(0.5)
                self.assertIsNone(session.process.poll(), "a click off the item quit")
                session.hold_button(1, screen_point(quit_item, scale, *origin), 0.4)
                self.assertEqual(session.wait(timeout=10), 0)
                self.assertEqual(session.stdout, b"")

    def test_a_game_resized_while_played_plays_back_the_same_and_its_size_is_remembered(self):
        session = GameSession(screen=SCREEN)
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.0)
        session.click(*logical_to_pixel(160, 60))  # "play game" at 1x
        session.settle(0.8)
        session.hold_key("Right", 0.5)
        session.resize(2 * WIDTH, 2 * HEIGHT)
        session.hold_button(3, screen_point((250, 180), 2, 0, 0), 0.5)  # shoot at 2x
        session.hold_key("w", 0.4)
        session.resize(900, 700)  # 1x, centred
        session.hold_button(1, screen_point((60, 60), 1, (900 - WIDTH) // 2, (700 - HEIGHT) // 2), 0.6)
        session.resize(1, 1)  # dragged to nothing: the game goes on
        session.hold_key("Left", 0.3)
        session.resize(1000, 800)
        session.settle(0.3)
        session.request_close()
        self.assertEqual(session.wait(), 0, session.stderr)
        self.assertIn(b"window-size 1000x800", session.file(SETTINGS))

        with tempfile.TemporaryDirectory() as scratch:
            played = subprocess.run([SIM, "play", os.path.join(session.workdir, "last.replay")], capture_output=True,
                                    text=True, timeout=120, cwd=scratch)
        self.assertEqual(played.returncode, 0, played.stdout + played.stderr)
        self.assertIn(": the same", played.stdout)
        self.assertNotIn("DIFFERENT", played.stdout)

        again = GameSession(screen=SCREEN, prepare=lambda workdir: copy_settings(session.workdir, workdir))
        self.addCleanup(again.close)
        again.find_window()
        self.assertEqual(again.size(), (1000, 800))

    def test_an_absurd_remembered_size_is_passed_over_with_a_word(self):
        for size in ("0x480", "100000x480", "640x-480"):
            with self.subTest(size=size):
                def remember(workdir, size=size):
                    os.makedirs(os.path.join(workdir, "config", "dezudodi"))
                    with open(os.path.join(workdir, SETTINGS), "w") as f:
                        f.write("# dezudodi! settings\nwindow-size %s\n" % size)
                session = GameSession(prepare=remember)
                self.addCleanup(session.close)
                session.find_window()
                self.assertEqual(session.size(), (WIDTH, HEIGHT))
                session.request_close()
                self.assertEqual(session.wait(), 0)
                self.assertIn(("remembered window size %s is not used" % size).encode(), session.stderr)


def copy_settings(source_workdir, workdir):
    os.makedirs(os.path.join(workdir, "config", "dezudodi"))
    with open(os.path.join(source_workdir, SETTINGS), "rb") as f, open(os.path.join(workdir, SETTINGS), "wb") as g:
        g.write(f.read())


if __name__ == "__main__":
    unittest.main()
