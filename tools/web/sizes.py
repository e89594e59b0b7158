#!/usr/bin/env python3
"""Prints what a player downloads from the web folder: each file's size as
stored and as a server sends it compressed (gzip), largest first, in two parts:
what must arrive before the menu's first frame (the page, its script, the game's
script, the WebAssembly and the preloaded package), and what comes after, on
demand or in the background (the sounds, the icons, the offline worker); and the
totals.

usage: sizes.py SITE_FOLDER
"""
import gzip
import os
import sys

# What the page asks for before the game draws anything.
FIRST_FRAME = ("index.html", "page.js", "dezudodi.js", "dezudodi.wasm", "dezudodi.data")


def files(site):
    rows = []
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as file:
                data = file.read()
            rows.append((len(data), len(gzip.compress(data, 9)), os.path.relpath(path, site)))
    return sorted(rows, reverse=True)


def show(title, rows):
    print(title)
    for size, packed, name in rows:
        print("  %-24s %10d %10d" % (name, size, packed))
    print("  %-24s %10d %10d" % ("total", sum(r[0] for r in rows), sum(r[1] for r in rows)))


def main():
    rows = files(sys.argv[1])
    show("Before the first frame (bytes, and gzip-compressed):", [r for r in rows if r[2] in FIRST_FRAME])
    show("Later, on demand or in the background:", [r for r in rows if r[2] not in FIRST_FRAME])


if __name__ == "__main__":
    main()
