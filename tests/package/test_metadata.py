"""What the desktop and the package tools read: the menu entry, the AppStream
data, the manual page and the icons, as the package ships them."""

import configparser
import gzip
import os
import re
import struct
import subprocess
import unittest
import xml.etree.ElementTree as ElementTree

import unpacked
from unpacked import UnpackedPackage

LICENSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "LICENSE")


def run(*args, **extra):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=120, **extra)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


class MetadataTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = UnpackedPackage()

    @classmethod
    def tearDownClass(cls):
        cls.package.remove()

    def desktop_entry(self):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str  # keys are case-sensitive
        parser.read(self.package.path(unpacked.DESKTOP_ENTRY), encoding="utf-8")
        return parser["Desktop Entry"]

    def metainfo(self):
        return ElementTree.parse(self.package.path(unpacked.metainfo())).getroot()

    def test_menu_entry_passes_desktop_file_validate(self):
        result = run("desktop-file-validate", self.package.path(unpacked.DESKTOP_ENTRY))
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        entry = self.desktop_entry()
        self.assertEqual(entry["Categories"], "Game;ArcadeGame;")
        self.assertEqual(entry["Name"], "dezudodi!")

    def test_appstream_data_passes_appstreamcli_validate(self):
        result = run("appstreamcli", "validate", "--no-net", "--pedantic", self.package.path(unpacked.metainfo()))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        component = self.metainfo()
        self.assertEqual(component.findtext("project_license"), "MIT")
        self.assertEqual([c.text for c in component.findall("supports/control")],
                         ["pointing", "keyboard", "gamepad"])

    def test_copyright_is_machine_readable_and_grants_the_licence(self):
        with open(self.package.path("usr/share/doc/dezudodi/copyright"), encoding="utf-8") as f:
            paragraphs = f.read().split("\n\n")
        self.assertEqual(paragraphs[0].splitlines()[0],
                         "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        self.assertRegex(paragraphs[1], r"(?m)^Files: \*\nCopyright: \d{4} the dezudodi! developers\nLicense: Expat$")
        # The licence's text, as LICENSE at the top of the source tree words it.
        granted = "\n\n".join(paragraphs[2:])
        self.assertTrue(granted.startswith("License: Expat\n"), granted)
        text = "\n".join(line[1:] if line != " ." else "" for line in granted.splitlines()[1:])
        with open(LICENSE, encoding="utf-8") as f:
            self.assertEqual(text.strip(), f.read().split("\n\n", 2)[2].strip())

    def test_manual_renders_without_warnings_and_has_its_sections(self):
        env = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
        page = self.package.path(unpacked.MANUAL)
        checked = run("man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page, env=env)
        self.assertEqual((checked.returncode, checked.stderr), (0, ""))
        text = run("man", "-E", "UTF-8", "-l", page, env=dict(env, MANPAGER="cat")).stdout
        for heading in ("SYNOPSIS", "OPTIONS", "CONTROLS", "FILES", "ENVIRONMENT", "EXIT STATUS"):
            self.assertRegex(text, r"(?m)^%s$" % heading)
        words = " ".join(text.split())  # the renderer pads lines to justify them
        self.assertIn("Any other argument, whatever its text, is handed to the game", words)
        self.assertIn("--window", words)
        self.assertIn("/usr/share/games/dezudodi", words, "the manual names the installed data")

    def test_entries_name_what_the_package_ships(self):
        entry = self.desktop_entry()
        # The full path: root's PATH has no /usr/games.
        self.assertEqual(entry["Exec"], "/" + unpacked.LAUNCHER)
        self.assertTrue(os.access(self.package.path(unpacked.LAUNCHER), os.X_OK))
        for size in unpacked.ICON_SIZES:
            icon = self.package.path("usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, entry["Icon"]))
            self.assertEqual(png_size(icon), (size, size), icon)

        component = self.metainfo()
        self.assertEqual(component.findtext("id"), unpacked.APP_ID)
        launchable = component.findtext("launchable[@type='desktop-id']")
        self.assertTrue(os.path.isfile(self.package.path("usr/share/applications/" + launchable)))
        binary = component.findtext("provides/binary")
        self.assertTrue(os.access(self.package.path("usr/games/" + binary), os.X_OK))

    def test_package_manual_changelog_and_appstream_agree_on_the_version(self):
        self.assertEqual(unpacked.control_field("Version"), unpacked.VERSION)
        newest = self.metainfo().find("releases/release")
        self.assertEqual(newest.get("version"), unpacked.VERSION)
        doc = self.package.path("usr/share/doc/dezudodi/changelog.gz")
        with gzip.open(doc, "rt", encoding="utf-8") as f:
            top = f.readline()
        self.assertEqual(re.match(r"dezudodi \(([^)]+)\)", top).group(1), unpacked.VERSION)
        with gzip.open(self.package.path(unpacked.MANUAL), "rt", encoding="utf-8") as f:
            self.assertIn('"dezudodi! %s"' % unpacked.VERSION, f.read())


if __name__ == "__main__":
    unittest.main()
