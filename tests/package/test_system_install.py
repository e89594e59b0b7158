"""The package as a player meets it: installed with apt on this machine, the game
started by an ordinary user through the menu entry's Exec line (in a real window
under Xvfb), quit, and the package purged. Installing needs root, so elsewhere the
test is skipped; it is skipped too where the game is already installed, which it
would otherwise remove."""

import configparser
import os
import pwd
import shlex
import shutil
import subprocess
import time
import unittest

import unpacked
from harness import GameSession

PLAYER = "dezudodi-player"
APT = ["apt-get", "-o", "DPkg::Lock::Timeout=900", "-y", "-q"]
INSTALLED_DATA = "/" + unpacked.DATA


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=900)


def installed():
    status = run("dpkg-query", "-W", "-f=${Status}", "dezudodi").stdout
    return status == "install ok installed"


class SystemInstallTest(unittest.TestCase):
    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("installing the package needs root")
        if installed():
            self.skipTest("dezudodi is installed on this machine; the test would purge it")
        self.home = self.player_home()
        self.work = os.path.join(self.home, ".local/share/dezudodi")
        shutil.rmtree(self.work, ignore_errors=True)
        shutil.rmtree(os.path.join(self.home, ".config/dezudodi"), ignore_errors=True)
        # Purged however the test ends, even when the install itself failed halfway.
        self.addCleanup(run, *APT, "purge", "dezudodi")
        result = run(*APT, "install", "--no-install-recommends", os.path.abspath(unpacked.DEB))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def player_home(self):
        try:
            return pwd.getpwnam(PLAYER).pw_dir
        except KeyError:
            made = run("useradd", "--create-home", "--shell", "/bin/sh", PLAYER)
            self.assertEqual(made.returncode, 0, made.stderr)
            self.addCleanup(run, "userdel", "--remove", PLAYER)
            return pwd.getpwnam(PLAYER).pw_dir

    def as_player(self, path):
        account = pwd.getpwnam(PLAYER)
        os.lchown(path, account.pw_uid, account.pw_gid)

    def place_as_player(self, name, link_to=None, content=None):
        path = os.path.join(self.work, name)
        folder = self.home
        for part in os.path.relpath(os.path.dirname(path), self.home).split(os.sep):
            folder = os.path.join(folder, part)
            if not os.path.isdir(folder):
                os.mkdir(folder)
                self.as_player(folder)
        if link_to is not None:
            os.symlink(link_to, path)
        else:
            with open(path, "wb") as f:
                f.write(content)
        self.as_player(path)

    def menu_command(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read("/" + unpacked.DESKTOP_ENTRY, encoding="utf-8")
        # Field codes (%f, %U...) stand for files handed over; the game takes none.
        return [word for word in shlex.split(entry["Desktop Entry"]["Exec"]) if not word.startswith("%")]

    def test_a_player_starts_it_from_the_menu_and_a_purge_leaves_only_the_players_files(self):
        # What the last version left: links into the data folder, beside the player's own files.
        for name in ("dbd8.glf", "images/grass.tga", "sounds/blip.wav"):
            self.place_as_player(name, link_to=os.path.join(INSTALLED_DATA, name))
        self.place_as_player("notes.txt", content=b"mine\n")

        listing = run("dpkg", "-L", "dezudodi").stdout.split()
        self.assertIn("/" + unpacked.LAUNCHER, listing)
        command = self.menu_command()
        self.assertEqual(command, ["/" + unpacked.LAUNCHER])
        player_env = {"HOME": self.home, "USER": PLAYER, "LOGNAME": PLAYER, "XDG_DATA_HOME": "",
                      "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                      "PATH": "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"}
        as_player = ["setpriv", "--reuid", PLAYER, "--regid", PLAYER, "--init-groups", "--"]
        session = GameSession(command=as_player + command, data=False, extra_env=player_env)
        self.addCleanup(session.close)
        session.find_window()
        # The first frame can take a while on a busy machine: the window opens black.
        deadline = time.time() + 20
        while session.screenshot().distinct_colours() == 1 and time.time() < deadline:
            session.settle(0.5)
        self.assertGreater(session.screenshot("system-install-menu").distinct_colours(), 1)
        session.request_close()
        self.assertEqual(session.wait(), 0, session.stderr)
        self.assertNotIn(b"could not load", session.stderr)

        left = sorted(os.listdir(self.work))
        self.assertIn("scores.dat", left)
        self.assertIn("last.replay", left)
        links = [n for n in left if os.path.islink(os.path.join(self.work, n))]
        self.assertEqual(links, [])
        self.assertFalse(os.path.exists(os.path.join(self.work, "images")), left)
        with open(os.path.join(self.work, "notes.txt"), "rb") as f:
            self.assertEqual(f.read(), b"mine\n")
        self.assertEqual(os.stat(os.path.join(self.work, "scores.dat")).st_uid, pwd.getpwnam(PLAYER).pw_uid)

        purged = run(*APT, "purge", "dezudodi")
        self.assertEqual(purged.returncode, 0, purged.stdout + purged.stderr)
        self.assertFalse(installed())
        # A folder another package still owns (/usr/share, /usr/games...) stays; nothing else.
        left_behind = [path for path in listing if path != "/." and os.path.lexists(path) and not (
            os.path.isdir(path) and run("dpkg-query", "-S", path).returncode == 0)]
        self.assertEqual(left_behind, [])
        self.assertEqual(sorted(os.listdir(self.work)), left, "the purge touched the player's folder")


if __name__ == "__main__":
    unittest.main()
