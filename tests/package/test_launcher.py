"""The launcher `dezudodi` from the unpacked package: it prepares the player's
working directory under XDG_DATA_HOME (links to the installed data beside the
player's own files) and starts the game there. Real windows under Xvfb."""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest

import unpacked
from harness import GameSession, logical_to_pixel
from unpacked import UnpackedPackage

PLAY_LAUNCHER = os.environ.get("DEZUDODI_PLAY_LAUNCHER", "")
BUILT_DATA = os.environ.get("DEZUDODI_DATA", "")
NO_DISPLAY = "couldn't initialise SDL\n"
NOBODY = 65534


def solid_tga(width, height, rgb):
    """An uncompressed 32-bit TGA of one opaque colour."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x08)
    r, g, b = rgb
    return header + bytes((b, g, r, 255)) * (width * height)


def data_entries(top):
    found = []
    for folder, _, names in os.walk(top):
        found += [os.path.relpath(os.path.join(folder, n), top) for n in names]
    return sorted(found)


class LauncherTest(unittest.TestCase):
    def setUp(self):
        self.package = UnpackedPackage()
        self.addCleanup(self.package.remove)
        self.launcher = self.package.path(unpacked.LAUNCHER)
        self.data = self.package.path(unpacked.DATA)
        self.home = tempfile.mkdtemp(prefix="dezudodi-home-")
        os.chmod(self.home, 0o755)
        self.addCleanup(shutil.rmtree, self.home, True)
        self.work = os.path.join(self.home, "data", "dezudodi")

    def env(self, **changes):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XDG_DATA_HOME")}
        env.update(HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"), ALSOFT_DRIVERS="null")
        env.update(changes)
        return env

    def run_launcher(self, launcher=None, as_user=None, **env):
        """Runs the launcher with no display: the game, once started, says so on
        standard output and ends with 1, which shows how far the launcher went."""
        extra = {"user": as_user, "group": as_user, "extra_groups": []} if as_user is not None else {}
        return subprocess.run([launcher or self.launcher], env=self.env(**env), capture_output=True,
                              text=True, timeout=60, **extra)

    def start_window(self):
        session = GameSession(command=[self.launcher], data=False,
                              extra_env={"HOME": self.home, "XDG_DATA_HOME": os.path.join(self.home, "data")})
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.0)
        return session

    def assertLinksTo(self, data):
        for name in data_entries(data):
            placed = os.path.join(self.work, name)
            self.assertTrue(os.path.islink(placed), "%s is not a link" % name)
            self.assertEqual(os.path.realpath(placed), os.path.realpath(os.path.join(data, name)))

    # --- in a window ------------------------------------------------------------
    def test_starts_the_game_in_the_players_folder_and_closes_with_0(self):
        session = self.start_window()
        self.assertEqual(session.caption(), "dezudodi!")
        self.assertEqual(session.size(), (640, 480))
        self.assertGreater(session.screenshot("package-menu").distinct_colours(), 1)
        session.request_close()
        self.assertEqual(session.wait(), 0)

        with open(os.path.join(self.work, "scores.dat"), "rb") as f:
            self.assertEqual(len(f.read()), 280)
        written_in_package = [f for f in self.package.files() if os.path.basename(f) in
                              ("scores.dat", "last.replay", "previous.replay")]
        self.assertEqual(written_in_package, [])
        self.assertTrue(os.path.isfile(os.path.join(self.work, "last.replay")))
        self.assertLinksTo(self.data)

    def test_a_start_after_an_upgrade_shows_the_new_data(self):
        sky = logical_to_pixel(10, 230)  # top-left corner of the menu's picture
        first = self.start_window()
        before = first.screenshot().pixel(*sky)
        first.request_close()
        self.assertEqual(first.wait(), 0)

        # A new version of the package brings a changed menu picture.
        magenta = (255, 0, 255)
        self.assertNotEqual(before, magenta)
        menu_picture = os.path.join(self.data, "images", "menu_bg.tga")
        os.unlink(menu_picture)  # as dpkg does: the new file replaces the old one
        with open(menu_picture, "wb") as f:
            f.write(solid_tga(512, 256, magenta))

        second = self.start_window()
        self.assertEqual(second.screenshot("package-upgraded").pixel(*sky), magenta)

    # --- preparing the working directory ----------------------------------------
    def test_copies_left_by_older_versions_become_links_and_player_files_stay(self):
        shutil.copytree(self.data, self.work)
        with open(os.path.join(self.work, "images", "menu_bg.tga"), "wb") as f:
            f.write(solid_tga(512, 256, (0, 0, 255)))  # a stale copy, unlike the installed one
        own = {"scores.dat": bytes(range(256)) + bytes(24), "last.replay": b"seed 7\n",
               "previous.replay": b"seed 3\n", "notes.txt": b"mine\n"}
        for name, content in own.items():
            with open(os.path.join(self.work, name), "wb") as f:
                f.write(content)

        result = self.run_launcher()
        self.assertEqual(result.stdout, NO_DISPLAY, result.stderr)
        self.assertLinksTo(self.data)
        for name, content in own.items():
            with open(os.path.join(self.work, name), "rb") as f:
                self.assertEqual(f.read(), content, name)

    def test_play_links_the_freshly_built_data(self):
        self.assertTrue(PLAY_LAUNCHER and BUILT_DATA, "the build tree's launcher is not configured")
        result = self.run_launcher(launcher=PLAY_LAUNCHER)
        self.assertEqual(result.stdout, NO_DISPLAY, result.stderr)
        self.assertLinksTo(BUILT_DATA)

    def test_where_the_working_directory_is(self):
        cases = [
            ("absolute XDG_DATA_HOME", {"XDG_DATA_HOME": os.path.join(self.home, "xdg")}, "xdg/dezudodi"),
            ("empty XDG_DATA_HOME", {"XDG_DATA_HOME": ""}, ".local/share/dezudodi"),
            ("relative XDG_DATA_HOME is ignored", {"XDG_DATA_HOME": "xdg"}, ".local/share/dezudodi"),
        ]
        for name, env, place in cases:
            with self.subTest(name):
                result = self.run_launcher(**env)
                self.assertEqual(result.stdout, NO_DISPLAY, result.stderr)
                self.assertTrue(os.path.islink(os.path.join(self.home, place, "dbd8.glf")))

    def test_a_working_directory_it_cannot_make_or_write_stops_before_the_game(self):
        below_a_file = os.path.join(self.home, "a-file")
        with open(below_a_file, "w") as f:
            f.write("not a folder\n")
        file_in_place = os.path.join(self.home, "file-in-place")
        os.makedirs(file_in_place)
        with open(os.path.join(file_in_place, "dezudodi"), "w") as f:
            f.write("a file where the folder should be\n")
        read_only = os.path.join(self.home, "read-only")
        os.makedirs(os.path.join(read_only, "dezudodi"))
        os.chmod(os.path.join(read_only, "dezudodi"), 0o555)
        # root writes anywhere, so the read-only case runs as an ordinary user.
        someone = NOBODY if os.geteuid() == 0 else None
        cases = [
            ("below a file", below_a_file, None, "cannot create the working directory"),
            ("a file in its place", file_in_place, None, "cannot create the working directory"),
            ("read-only", read_only, someone, "cannot write in the working directory"),
        ]
        for name, data_home, user, message in cases:
            with self.subTest(name):
                result = self.run_launcher(as_user=user, XDG_DATA_HOME=data_home)
                self.assertNotEqual(result.returncode, 0)
                self.assertEqual(result.stdout, "", "the game was started")
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(message, lines[0])
                self.assertIn(os.path.join(data_home, "dezudodi"), lines[0])

if __name__ == "__main__":
    unittest.main()
