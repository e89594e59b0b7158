"""`cmake --install` from the build tree into a prefix of one's choosing (the
package's layout, but bin/ for the launcher), staged under DESTDIR."""

import gzip
import os
import shutil
import subprocess
import tempfile
import unittest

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

    def test_the_installed_launcher_links_the_installed_data(self):
        home = os.path.join(self.stage, "home")
        env = {"PATH": os.environ["PATH"], "HOME": home}  # no display: the game stops at once
        result = subprocess.run([os.path.join(self.root, "bin", "dezudodi")], env=env,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.stdout, "couldn't initialise SDL\n")
        # SDL's own reason follows on stderr, one line.
        self.assertRegex(result.stderr, r"^dezudodi: SDL would not start: [^\n]+\n$")
        font = os.path.join(home, ".local/share/dezudodi/dbd8.glf")
        self.assertTrue(os.path.islink(font))
        self.assertEqual(os.readlink(font), os.path.join(self.root, "share/games/dezudodi/dbd8.glf"))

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
