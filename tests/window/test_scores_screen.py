"""The high-score screen in a real window: reached from the menu, shown with its table, left again."""

import os
import unittest

from harness import DATA, GameSession, logical_to_pixel


def mean_brightness(shot, x0, y0, x1, y1):
    total = count = 0
    for y in range(y0, y1, 4):
        for x in range(x0, x1, 4):
            total += sum(shot.pixel(x, y))
            count += 3
    return total / count


class ScoresScreenTest(unittest.TestCase):
    def test_the_menu_item_shows_the_table_and_a_key_returns(self):
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        session = GameSession()
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.0)
        session.move(*logical_to_pixel(300, 20))
        session.settle()
        field = session.screenshot()

        session.click(*logical_to_pixel(160, 50))  # "high scores"
        session.move(*logical_to_pixel(300, 20))
        session.settle(1.0)
        scores = session.screenshot("high-scores")
        # A different, darker picture, with the rows' light text standing out on it.
        self.assertGreater(scores.region_differs(field, 0, 0, 640, 480), 640 * 480 // 2)
        self.assertLess(mean_brightness(scores, 0, 0, 640, 480), mean_brightness(field, 0, 0, 640, 480))
        rows = [scores.pixel(x, y) for y in range(190, 200) for x in range(100, 300)]
        self.assertTrue(any(min(p) > 150 for p in rows), "no light text where the first rows stand")

        session.key("space")
        session.settle(1.0)
        back = session.screenshot()
        self.assertGreater(back.region_differs(scores, 0, 0, 640, 480), 640 * 480 // 2)
        session.request_close()
        self.assertEqual(session.wait(), 0)


if __name__ == "__main__":
    unittest.main()
