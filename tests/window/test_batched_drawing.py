"""Quads batched into vertex arrays draw exactly the picture that drawing each quad
in immediate mode draws: a golden replay is played in the window both ways and the
menu, a busy late game and the high-score screen are compared pixel for pixel."""

import os
import unittest

from harness import DATA, GameSession, wait_for_line

SIM = os.environ.get("DEZUDODI_SIM", "")
REPLAY = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "replays", "autopilot-35.replay"))
# Frames of that replay: the title menu, level 3 with the field full, the table.
STILLS = {60: "menu", 7100: "late-game", 7340: "high-scores"}


def shoot_stills(immediate):
    """Screenshots of every still, drawn in immediate mode or batched."""
    path = "immediate" if immediate else "batched"
    frames = ",".join(str(frame) for frame in sorted(STILLS))
    session = GameSession(command=[SIM], args=["play", REPLAY, "--window", "--hold", frames],
                          extra_env={"DEZUDODI_GL_IMMEDIATE": "1" if immediate else "0"})
    try:
        session.find_window()
        shots = {}
        for frame in sorted(STILLS):
            wait_for_line(session, "holding frame %d" % frame)
            session.settle(0.2)
            shots[frame] = session.screenshot("%s-%s" % (STILLS[frame], path))
            session.request_close()
        if session.wait(timeout=60) != 0:
            raise AssertionError("the playback failed: %r" % session.stdout)
        return shots
    finally:
        session.close()


class BatchedDrawingTest(unittest.TestCase):
    def test_batched_and_immediate_drawing_give_the_same_pictures(self):
        self.assertTrue(DATA and os.path.isdir(DATA), "the data files are not built (target: assets)")
        self.assertTrue(SIM, "DEZUDODI_SIM is not set")
        immediate = shoot_stills(immediate=True)
        batched = shoot_stills(immediate=False)
        for frame, name in STILLS.items():
            with self.subTest(picture=name):
                # A real picture, not an empty window that would match any other.
                self.assertGreater(immediate[frame].distinct_colours(), 50)
                differing = batched[frame].region_differs(immediate[frame], 0, 0, 640, 480)
                self.assertEqual(differing, 0, "%d pixels differ on the %s" % (differing, name))
        pictures = [immediate[frame].pixels for frame in sorted(STILLS)]
        self.assertEqual(len(set(pictures)), len(pictures), "the stills are not three different screens")


if __name__ == "__main__":
    unittest.main()
