"""The Debian package itself: lintian's verdict, the dependencies, what it
installs where, and that nothing in it can touch the player's own files."""

import os
import re
import subprocess
import unittest

import unpacked
from unpacked import UnpackedPackage

DATA_BUILT = os.environ.get("DEZUDODI_DATA", "")

def relative_files(top):
    found = []
    for folder, _, names in os.walk(top):
        found += [os.path.relpath(os.path.join(folder, n), top) for n in names]
    return sorted(found)


class DebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = UnpackedPackage()

    @classmethod
    def tearDownClass(cls):
        cls.package.remove()

    def test_lintian_finds_no_errors_and_no_warnings_even_pedantic(self):
        result = subprocess.run(["lintian", "--no-cfg", "--allow-root", "--pedantic", "--info", unpacked.DEB],
                                capture_output=True, text=True, timeout=280)
        tags = re.findall(r"^([EWIP]): dezudodi[^:]*: (\S+).*$", result.stdout, re.M)
        self.assertEqual([t for t in tags if t[0] in "EW"], [], result.stdout)
        # Built with Debian's flags: every hardening option, and stripped by debhelper.
        hardening = [t for t in tags if t[1].startswith("hardening-") or t[1] == "binary-has-unneeded-section"]
        self.assertEqual(hardening, [], result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        if tags:
            print("lintian's hints:\n" + result.stdout)

    def test_dependencies_are_read_off_the_binaries_and_resolve(self):
        depends = unpacked.control_field("Depends")
        # dpkg-shlibdeps writes the libraries' packages with the lowest versions the
        # binaries need; a hand-written list would not know them.
        for package in ("libc6", "libsdl2-2.0-0", "libopenal1", "libsndfile1"):
            self.assertRegex(depends, r"(^|, )%s \(>= [^)]+\)" % re.escape(package))
        self.assertNotRegex(depends, r"-dev\b", "a development package would pull in a compiler's worth")
        # What apt would do with the file; the dependencies are installed here (the
        # game was built against them), so every one of them must be satisfiable.
        simulated = subprocess.run(["apt-get", "install", "--simulate", "--no-install-recommends", unpacked.DEB],
                                   capture_output=True, text=True, timeout=120)
        self.assertEqual(simulated.returncode, 0, simulated.stdout + simulated.stderr)
        self.assertEqual(unpacked.control_field("Section"), "games")

    def test_ships_the_game_its_data_and_the_launcher(self):
        self.assertTrue(os.access(self.package.path(unpacked.GAME), os.X_OK))
        self.assertTrue(os.access(self.package.path(unpacked.LAUNCHER), os.X_OK))
        self.assertTrue(DATA_BUILT and os.path.isdir(DATA_BUILT), "the data files are not built (target: assets)")
        self.assertEqual(relative_files(self.package.path(unpacked.DATA)), relative_files(DATA_BUILT))
        for name in relative_files(self.package.path(unpacked.DATA)):
            mode = os.stat(os.path.join(self.package.path(unpacked.DATA), name)).st_mode
            self.assertEqual(mode & 0o7777, 0o644, name)

    def test_removing_the_package_cannot_touch_the_players_files(self):
        # Only maintainer scripts could reach beyond the package's own files.
        listing = subprocess.run(["dpkg-deb", "--ctrl-tarfile", unpacked.DEB], capture_output=True,
                                 check=True, timeout=30).stdout
        names = subprocess.run(["tar", "-t"], input=listing, capture_output=True, check=True,
                               timeout=30).stdout.decode().split()
        scripts = {os.path.basename(n) for n in names} & {"preinst", "postinst", "prerm", "postrm"}
        self.assertEqual(scripts, set())
        outside = [f for f in self.package.files() if not f.startswith("usr/")]
        self.assertEqual(outside, [])


if __name__ == "__main__":
    unittest.main()
