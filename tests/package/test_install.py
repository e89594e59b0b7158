"""`cmake --install` from the build tree into a prefix of one's choosing (the
package's layout, but bin/ for the launcher), staged under DESTDIR."""

import configparser
import gzip
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import GameSession

BUILD = os.environ.get("DEZUDODI_BUILD_DIR", "")
CMAKE = os.environ.get("DEZUDODI_CMAKE", "cmake")
PREFIX = "/opt/dezudodi-test"


class CmakeInstallTest(unittest.TestCase):
    def setUp(self):
        self.stage = tempfile.mkdtemp(prefix="dezudodi-install-")
        self.addCleanup(shutil.rmtree, self.stage, True)
        self.root = self.stage + PREFIX
        env = dict(os.environ, DESTDIR=self.stage)
        result = subprocess.run([CMAKE, "--install", BUILD, "--prefix", PREFIX], env=env,
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_installed_game_reads_the_installed_data(self):
        home = os.path.join(self.stage, "home")
        session = GameSession(command=[os.path.join(self.root, "bin", "dezudodi")], data=False,
                              extra_env={"HOME": home, "XDG_DATA_HOME": ""})
        self.addCleanup(session.close)
        session.find_window()
        session.settle(1.0)
        self.assertGreater(session.screenshot("install-menu").distinct_colours(), 1)
        session.request_close()
        self.assertEqual(session.wait(), 0)
        self.assertNotIn(b"could not load", session.stderr)
        work = os.path.join(home, ".local/share/dezudodi")
        self.assertEqual(sorted(n for n in os.listdir(work) if n.endswith((".dat", ".glf"))), ["scores.dat"])
        self.assertFalse(os.path.exists(os.path.join(work, "images")))

    def test_the_menu_entry_starts_the_installed_launcher(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(self.root, "share/applications/dezudodi.desktop"), encoding="utf-8")
        self.assertEqual(entry["Desktop Entry"]["Exec"], PREFIX + "/bin/dezudodi")

    def test_the_manual_names_the_prefix_and_the_manifest_lists_it(self):
        manual = os.path.join(self.root, "share/man/man6/dezudodi.6.gz")
        with gzip.open(manual, "rt", encoding="utf-8") as f:
            self.assertIn("\n.I %s/share/games/dezudodi\n" % PREFIX, f.read())
        # Uninstalling goes by the manifest, so it must hold every installed file.
        with open(os.path.join(BUILD, "install_manifest.txt"), encoding="utf-8") as f:
            listed = set(f.read().split())
        installed = set()
        for folder, _, names in os.walk(self.root):
            installed |= {os.path.join(folder, n)[len(self.stage):] for n in names}
        self.assertEqual(installed - listed, set())


if __name__ == "__main__":
    unittest.main()
