"""The launcher `dezudodi` from the unpacked package (and ./play's from the build
tree): it prepares the player's working directory under XDG_DATA_HOME, takes away
the links older versions made there, and starts the game there, which reads the
installed data. Real windows under Xvfb where the picture tells."""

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
VERSION = os.environ.get("DEZUDODI_VERSION", "")
NO_DISPLAY = "couldn't initialise SDL\n"
NOBODY = 65534
SKY = logical_to_pixel(10, 230)  # top-left corner of the menu's picture
MAGENTA = (255, 0, 255)
SCREEN = (800, 600)  # larger than the window, so full screen shows apart from it


def solid_tga(width, height, rgb):
    """An uncompressed 32-bit TGA of one opaque colour."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x08)
    r, g, b = rgb
    return header + bytes((b, g, r, 255)) * (width * height)


def entries(top):
    """Every file, link and folder below `top`, relative to it."""
    found = []
    for folder, folders, names in os.walk(top):
        found += [os.path.relpath(os.path.join(folder, n), top) for n in folders + names]
    return sorted(found)


def links_below(top):
    return [name for name in entries(top) if os.path.islink(os.path.join(top, name))]


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(content)


def lit(shot, box):
    """Whether anything but black shows in the box, looked at every 8 pixels."""
    x0, y0, x1, y1 = box
    return any(max(shot.pixel(x, y)) > 8 for y in range(y0, y1, 8) for x in range(x0, x1, 8))


def without_sdl_reason(stderr):
    """The game's stderr less the line in which it gives SDL's reason for not starting."""
    return "".join(line for line in stderr.splitlines(keepends=True)
                   if not line.startswith("dezudodi: SDL would not start: "))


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

    def run_launcher(self, *args, launcher=None, as_user=None, **env):
        """Runs the launcher with no display: the game, once started, says so on
        standard output and ends with 1, which shows how far the launcher went."""
        extra = {"user": as_user, "group": as_user, "extra_groups": []} if as_user is not None else {}
        return subprocess.run([launcher or self.launcher, *args], env=self.env(**env), capture_output=True,
                              text=True, timeout=60, **extra)

    def start_window(self, *args, launcher=None, **session):
        env = {"HOME": self.home, "XDG_DATA_HOME": os.path.join(self.home, "data")}
        session = GameSession(command=[launcher or self.launcher, *args], data=False, extra_env=env, **session)
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.0)
        return session

    def close_window(self, session):
        session.request_close()
        self.assertEqual(session.wait(), 0)
        self.assertNotIn(b"could not load", session.stderr)

    # --- in a window ------------------------------------------------------------
    def test_the_game_reads_the_installed_data_and_the_folder_keeps_only_the_players_files(self):
        self.assertTrue(PLAY_LAUNCHER, "the build tree's launcher is not configured")
        for name, launcher in (("the package", self.launcher), ("./play", PLAY_LAUNCHER)):
            with self.subTest(name):
                shutil.rmtree(self.work, ignore_errors=True)
                session = self.start_window(launcher=launcher)
                self.assertEqual(session.caption(), "dezudodi!")
                self.assertEqual(session.size(), (640, 480))
                self.assertGreater(session.screenshot("package-menu").distinct_colours(), 1)
                self.close_window(session)

                with open(os.path.join(self.work, "scores.dat"), "rb") as f:
                    self.assertEqual(len(f.read()), 280)
                self.assertTrue(os.path.isfile(os.path.join(self.work, "last.replay")))
                self.assertEqual(links_below(self.work), [])
                self.assertEqual(set(entries(self.work)) & set(entries(self.data)), set(),
                                 "data files in the player's folder")
        written_in_package = [f for f in self.package.files() if os.path.basename(f) in
                              ("scores.dat", "last.replay", "previous.replay")]
        self.assertEqual(written_in_package, [])

    def test_a_start_after_an_upgrade_shows_the_new_data(self):
        first = self.start_window()
        self.assertNotEqual(first.screenshot().pixel(*SKY), MAGENTA)
        self.close_window(first)

        # A new version of the package brings a changed menu picture.
        menu_picture = os.path.join(self.data, "images", "menu_bg.tga")
        os.unlink(menu_picture)  # as dpkg does: the new file replaces the old one
        write(menu_picture, solid_tga(512, 256, MAGENTA))

        second = self.start_window()
        self.assertEqual(second.screenshot("package-upgraded").pixel(*SKY), MAGENTA)

    def test_a_picture_in_the_players_folder_wins_over_the_installed_one(self):
        mine = os.path.join(self.work, "images", "menu_bg.tga")
        write(mine, solid_tga(512, 256, MAGENTA))
        session = self.start_window()
        self.assertEqual(session.screenshot("package-own-picture").pixel(*SKY), MAGENTA)
        self.close_window(session)
        self.assertFalse(os.path.islink(mine))
        with open(mine, "rb") as f:
            self.assertEqual(f.read(), solid_tga(512, 256, MAGENTA))

    def test_window_and_full_screen_choose_over_the_remembered_setting_for_one_session(self):
        cases = [
            ("--window over a remembered full screen", "--window", "yes", False),
            ("--full-screen over a remembered window", "--full-screen", "no", True),
            ("the remembered full screen", None, "yes", True),
        ]
        for name, option, remembered, full_screen in cases:
            with self.subTest(name):
                settings_text = "# dezudodi! settings\nfull-screen %s\n" % remembered

                def remember(workdir):
                    write(os.path.join(workdir, "config", "dezudodi", "settings"), settings_text.encode())

                args = [option] if option else []
                session = self.start_window(*args, screen=SCREEN, prepare=remember)
                shot = session.screenshot()
                # A window sits in the top-left corner; full screen centres the picture.
                self.assertEqual(lit(shot, (0, 0, 60, 480)), not full_screen, name)
                self.assertEqual(lit(shot, (660, 500, 720, 540)), full_screen, name)
                self.close_window(session)
                with open(os.path.join(session.workdir, "config", "dezudodi", "settings")) as f:
                    self.assertIn("full-screen %s\n" % remembered, f.read(), "the choice was remembered")

    # --- the launcher's own options -----------------------------------------------
    def test_help_and_version_are_answered_without_starting_the_game(self):
        for option, expected in (("--help", "Usage: dezudodi [--window | --full-screen]"),
                                 ("--version", "dezudodi %s\n" % VERSION)):
            with self.subTest(option):
                result = self.run_launcher(option)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertTrue(result.stdout.startswith(expected), result.stdout)
                self.assertFalse(os.path.exists(self.work), "the working directory was made")

    def test_other_arguments_reach_the_game_and_nothing_may_follow_window(self):
        passed = self.run_launcher("--full-screen", "anything")
        self.assertEqual(passed.stdout, NO_DISPLAY, passed.stderr)
        refused = self.run_launcher("--window", "anything")
        self.assertEqual((refused.returncode, refused.stdout), (2, ""))
        self.assertIn("--window takes no other argument", refused.stderr)
        self.assertIn("Usage:", refused.stderr)

    # --- preparing the working directory ----------------------------------------
    def test_links_older_versions_made_are_taken_away_and_the_players_files_stay(self):
        elsewhere = os.path.join(self.home, "my-pictures")
        old_links = {
            # What the last version made: links into the installed data folder...
            "dbd8.glf": os.path.join(self.data, "dbd8.glf"),
            # ...into a data folder since removed...
            "images/grass.tga": "/usr/share/games/dezudodi/images/grass.tga",
            # ...and into a build's, by ./play.
            "sounds/blip.wav": "/home/someone/dezudodi/build/release/data/sounds/blip.wav",
        }
        players_links = {
            "images/sand.tga": os.path.join(elsewhere, "sand.tga"),
            # Into a data folder, but not at the file of its own name.
            "images/reticule.tga": os.path.join(self.data, "images", "bullet.tga"),
        }
        players_files = {
            "images/blip_green.tga": solid_tga(4, 4, MAGENTA),  # the player's own edit
            "scores.dat": bytes(range(256)) + bytes(24),
            "last.replay": b"seed 7\n",
            "previous.replay": b"seed 3\n",
            "notes.txt": b"mine\n",
        }
        write(os.path.join(elsewhere, "sand.tga"), solid_tga(128, 128, MAGENTA))
        for name, target in {**old_links, **players_links}.items():
            os.makedirs(os.path.dirname(os.path.join(self.work, name)), exist_ok=True)
            os.symlink(target, os.path.join(self.work, name))
        for name, content in players_files.items():
            write(os.path.join(self.work, name), content)

        result = self.run_launcher()
        self.assertEqual(result.stdout, NO_DISPLAY, result.stderr)
        self.assertEqual(sorted(links_below(self.work)), sorted(players_links))
        for name, content in players_files.items():
            with open(os.path.join(self.work, name), "rb") as f:
                self.assertEqual(f.read(), content, name)
        self.assertFalse(os.path.exists(os.path.join(self.work, "sounds")), "the emptied folder stays")

    def test_two_launchers_started_together_never_trip_on_each_other(self):
        for round_number in range(20):
            with self.subTest(round=round_number):
                shutil.rmtree(self.work, ignore_errors=True)
                os.makedirs(os.path.join(self.work, "images"))
                for name in ("dbd8.glf", "images/grass.tga", "images/sand.tga"):
                    os.symlink(os.path.join(self.data, name), os.path.join(self.work, name))
                both = [subprocess.Popen([self.launcher], env=self.env(), stdout=subprocess.PIPE,
                                         stderr=subprocess.PIPE, text=True) for _ in range(2)]
                for stdout, stderr in [launcher.communicate(timeout=60) for launcher in both]:
                    # Both reach the game, which finds no display; the launcher says nothing.
                    self.assertEqual(stdout, NO_DISPLAY)
                    self.assertEqual(without_sdl_reason(stderr), "")
                self.assertEqual(links_below(self.work), [])

    def test_where_the_working_directory_is(self):
        cases = [
            ("absolute XDG_DATA_HOME", {"XDG_DATA_HOME": os.path.join(self.home, "xdg")}, "xdg/dezudodi"),
            ("empty XDG_DATA_HOME", {"XDG_DATA_HOME": ""}, ".local/share/dezudodi"),
            ("relative XDG_DATA_HOME is ignored", {"XDG_DATA_HOME": "xdg"}, ".local/share/dezudodi"),
            ("relative HOME under an absolute XDG_DATA_HOME",
             {"HOME": "home", "XDG_DATA_HOME": os.path.join(self.home, "xdg")}, "xdg/dezudodi"),
        ]
        for name, env, place in cases:
            with self.subTest(name):
                result = self.run_launcher(**env)
                self.assertEqual(result.stdout, NO_DISPLAY, result.stderr)
                self.assertTrue(os.path.isdir(os.path.join(self.home, place)))

    def test_no_place_or_a_place_it_cannot_make_or_write_stops_before_the_game(self):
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
            ("below a file", {"XDG_DATA_HOME": below_a_file}, None, "cannot create the working directory",
             os.path.join(below_a_file, "dezudodi")),
            ("a file in its place", {"XDG_DATA_HOME": file_in_place}, None,
             "cannot create the working directory", os.path.join(file_in_place, "dezudodi")),
            ("read-only", {"XDG_DATA_HOME": read_only}, someone, "cannot write in the working directory",
             os.path.join(read_only, "dezudodi")),
            ("a relative HOME", {"XDG_DATA_HOME": "", "HOME": "relative/home"}, None,
             "HOME is not an absolute path", "relative/home"),
            ("no HOME", {"XDG_DATA_HOME": "", "HOME": ""}, None, "neither XDG_DATA_HOME nor HOME is set", ""),
        ]
        cwd = tempfile.mkdtemp(prefix="dezudodi-cwd-")
        self.addCleanup(shutil.rmtree, cwd, True)
        for name, env, user, message, named in cases:
            with self.subTest(name):
                result = subprocess.run([self.launcher], env=self.env(**env), capture_output=True, text=True,
                                        timeout=60, cwd=cwd,
                                        **({"user": user, "group": user, "extra_groups": []} if user else {}))
                self.assertNotEqual(result.returncode, 0)
                self.assertEqual(result.stdout, "", "the game was started")
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(message, lines[0])
                self.assertIn(named, lines[0])
                self.assertEqual(os.listdir(cwd), [], "something was made where the launcher was started")


if __name__ == "__main__":
    unittest.main()
