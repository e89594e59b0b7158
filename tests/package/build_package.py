"""Builds the Debian package afresh, as a distribution would: the source tree
copied clean (no build folders), then `dpkg-buildpackage -us -uc -b`, which runs
debian/rules (the CMake build, the headless tests, the install). The .deb lands in
the given folder; the build's log is kept beside it.

    python3 build_package.py SOURCE_TREE DEB_DIR
"""

import os
import shutil
import subprocess
import sys

# Never part of the source package: the build trees, what the tools fetch or cache.
LEFT_OUT = {"build", ".git", "node_modules", "__pycache__"}


def source_files(tree):
    """The tracked files and the new ones git does not ignore; the whole tree less
    what is left out when it is not a git checkout."""
    listed = subprocess.run(["git", "-C", tree, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, timeout=60)
    if listed.returncode == 0:
        return [name for name in listed.stdout.decode().split("\0") if name]
    found = []
    for folder, folders, names in os.walk(tree):
        folders[:] = [f for f in folders if f not in LEFT_OUT and not f.startswith("build-")]
        found += [os.path.relpath(os.path.join(folder, n), tree) for n in names]
    return found


def copy_clean(tree, copy):
    for name in source_files(tree):
        source = os.path.join(tree, name)
        if not os.path.lexists(source):
            continue  # deleted but not yet committed
        target = os.path.join(copy, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(source, target, follow_symlinks=False)


def main(tree, deb_dir):
    shutil.rmtree(deb_dir, ignore_errors=True)
    copy = os.path.join(deb_dir, "source")
    copy_clean(tree, copy)
    env = dict(os.environ, DEB_BUILD_OPTIONS="parallel=%d" % (os.cpu_count() or 1))
    log_path = os.path.join(deb_dir, "build.log")
    with open(log_path, "wb") as log:
        built = subprocess.run(["dpkg-buildpackage", "-us", "-uc", "-b"], cwd=copy, env=env,
                               stdout=log, stderr=subprocess.STDOUT)
    if built.returncode != 0:
        with open(log_path, "rb") as log:
            tail = log.read()[-6000:].decode(errors="replace")
        print("%s\ndpkg-buildpackage failed (%d); the whole log: %s" % (tail, built.returncode, log_path))
        return 1
    shutil.rmtree(copy)
    print("built:", " ".join(sorted(n for n in os.listdir(deb_dir) if n.endswith(".deb"))))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
