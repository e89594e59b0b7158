"""The player's comforts in a real window: Alt+Enter and F11 switch to full screen
and back while a game goes on drawing, another window taking the keyboard pauses a
game in play (and the pause is in the replay), and a sound key shows its notice for
a moment. Screenshots are kept as comforts-*.png."""

import os
import unittest

from harness import DATA, HEIGHT, WIDTH, GameSession, logical_to_pixel

SCREEN = (800, 600)  # larger than the window, so full screen shows as a centred picture
LEFT, TOP = (SCREEN[0] - WIDTH) // 2, (SCREEN[1] - HEIGHT) // 2


def black(p):
    return max(p) < 8


def count(shot, box, test):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(shot.pixel(x, y)))


def grass(p):
    return p[1] > p[0] and p[1] > p[2]


class ComfortsTest(unittest.TestCase):
    def start(self, **kwargs):
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        session = GameSession(**kwargs)
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.0)
        return session

    def play_game(self, session):
        session.click(*logical_to_pixel(160, 60))  # "play game"
        session.move(*logical_to_pixel(300, 200))
        session.settle(1.5)

    def assert_windowed(self, shot, name):
        # The picture at the top-left corner, nothing right of it or below.
        self.assertGreater(count(shot, (0, 0, WIDTH, HEIGHT), grass), WIDTH * HEIGHT // 4, name)
        self.assertEqual(count(shot, (WIDTH, 0, SCREEN[0], SCREEN[1]), lambda p: not black(p)), 0, name)
        self.assertEqual(count(shot, (0, HEIGHT, WIDTH, SCREEN[1]), lambda p: not black(p)), 0, name)

    def assert_full_screen(self, shot, name):
        # The whole screen is the game's: the picture in the middle, black around it.
        self.assertGreater(count(shot, (LEFT, TOP, LEFT + WIDTH, TOP + HEIGHT), grass), WIDTH * HEIGHT // 4, name)
        self.assertEqual(count(shot, (0, 0, LEFT, SCREEN[1]), lambda p: not black(p)), 0, name)
        self.assertEqual(count(shot, (0, 0, SCREEN[0], TOP), lambda p: not black(p)), 0, name)

    def test_alt_enter_and_f11_switch_full_screen_and_the_game_goes_on(self):
        session = self.start(screen=SCREEN)
        self.play_game(session)
        self.assert_windowed(session.screenshot("comforts-windowed"), "before")

        session.key("alt+Return")
        session.settle(1.0)
        full = session.screenshot("comforts-full-screen")
        self.assert_full_screen(full, "after Alt+Enter")
        # Still drawing, textures and all: the field moves on and keeps its colours.
        session.settle(1.0)
        later = session.screenshot()
        self.assertGreater(later.region_differs(full, LEFT, TOP, LEFT + WIDTH, TOP + HEIGHT), 20,
                           "nothing moved in full screen")
        self.assertGreater(later.distinct_colours(), 50)

        session.key("alt+Return")
        session.settle(1.0)
        back = session.screenshot("comforts-back-in-window")
        self.assert_windowed(back, "back after Alt+Enter")
        self.assertGreater(back.distinct_colours(), 50)

        session.key("F11")
        session.settle(1.0)
        self.assert_full_screen(session.screenshot(), "after F11")
        # The choice is remembered for the next start.
        settings = session.file("config/dezudodi/settings")
        self.assertIsNotNone(settings, "the settings were not written")
        self.assertIn(b"full-screen yes", settings)
        session.key("F11")
        session.settle(1.0)
        self.assert_windowed(session.screenshot(), "back after F11")
        self.assertIn(b"full-screen no", session.file("config/dezudodi/settings"))

        # The game in progress went through all of it: the same game, not a new one.
        session.request_close()
        self.assertEqual(session.wait(), 0)
        replay = session.file("last.replay").decode()
        self.assertNotIn("k292", replay, "F11 reached the game")

    def test_another_window_taking_the_keyboard_pauses_a_game_until_the_player_goes_on(self):
        session = self.start()
        self.play_game(session)
        playing = session.screenshot("comforts-playing")

        other, _ = session.open_other_window(WIDTH - 40, HEIGHT - 40, 40, 40)
        session.focus(other)
        session.settle(0.8)
        paused = session.screenshot("comforts-focus-lost")
        field = (0, 0, WIDTH - 40, HEIGHT - 40)  # all but the other window
        # "paused" shows, and nothing moves.
        self.assertGreater(paused.region_differs(playing, *self.text_box(160, 60)), 30, "no \"paused\"")
        session.settle(1.0)
        self.assertEqual(session.screenshot().region_differs(paused, *field), 0, "the game went on")

        # The keyboard comes back: still paused, until P.
        session.focus(session.window)
        session.settle(1.0)
        self.assertEqual(session.screenshot().region_differs(paused, *field), 0, "focus back unpaused the game")
        session.key("p")
        session.settle(1.0)
        self.assertGreater(session.screenshot().region_differs(paused, *field), 20, "P did not go on")

        session.request_close()
        self.assertEqual(session.wait(), 0)
        # The pause went in as a press of the Pause key, so the replay holds it.
        replay = session.file("last.replay").decode()
        self.assertIn("k19+", replay)
        self.assertIn("k19-", replay)

    def test_a_sound_key_shows_its_notice_for_a_moment(self):
        session = self.start()
        session.move(*logical_to_pixel(300, 20))
        session.settle(0.5)
        corner = (WIDTH - 200, 0, WIDTH, 24)  # where the notice goes, above the title
        before = session.screenshot()
        session.key("F5")
        session.settle(0.3)
        shown = session.screenshot("comforts-notice")
        self.assertGreater(shown.region_differs(before, *corner), 50, "no notice")
        session.settle(2.0)
        self.assertEqual(session.screenshot().region_differs(before, *corner), 0, "the notice stayed")
        self.assertIn(b"music-volume 9", session.file("config/dezudodi/settings"))

    @staticmethod
    def text_box(x, y):
        px, py = logical_to_pixel(x, y)
        return px - 40, py - 12, px + 40, py + 12


if __name__ == "__main__":
    unittest.main()
