"""The built Debian package, unpacked into a scratch root with dpkg-deb -x, as
the package tests look at it."""

import os
import shutil
import subprocess
import tempfile

DEB = os.environ.get("DEZUDODI_DEB", "")
VERSION = os.environ.get("DEZUDODI_VERSION", "")
APP_ID = os.environ.get("DEZUDODI_APP_ID", "")

DATA = "usr/share/games/dezudodi"
LAUNCHER = "usr/games/dezudodi"
GAME = "usr/libexec/dezudodi/dezudodi"
DESKTOP_ENTRY = "usr/share/applications/dezudodi.desktop"
MANUAL = "usr/share/man/man6/dezudodi.6.gz"
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def metainfo():
    return "usr/share/metainfo/%s.metainfo.xml" % APP_ID


class UnpackedPackage:
    def __init__(self):
        if not (DEB and os.path.isfile(DEB)):
            raise RuntimeError("no package at %r (test package.build makes it)" % DEB)
        # Readable by everyone: some tests run the launcher as an unprivileged user.
        self.root = tempfile.mkdtemp(prefix="dezudodi-deb-")
        os.chmod(self.root, 0o755)
        subprocess.run(["dpkg-deb", "-x", DEB, self.root], check=True, timeout=60)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def files(self):
        """Every file and link of the package, as paths relative to the root."""
        found = []
        for folder, _, names in os.walk(self.root):
            found += [os.path.relpath(os.path.join(folder, n), self.root) for n in names]
        return sorted(found)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def control_field(name):
    return subprocess.run(["dpkg-deb", "-f", DEB, name], capture_output=True, text=True,
                          check=True, timeout=30).stdout.strip()
