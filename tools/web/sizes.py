#!/usr/bin/env python3
"""Prints what a player downloads from the web folder: each file's size as
stored and as a server sends it compressed (gzip), largest first, and the
total.

usage: sizes.py SITE_FOLDER
"""
import gzip
import os
import sys


def main():
    site = sys.argv[1]
    rows = []
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if os.path.isfile(path):
            data = open(path, "rb").read()
            rows.append((len(data), len(gzip.compress(data, 9)), name))
    rows.sort(reverse=True)
    print("What a player downloads (bytes, and gzip-compressed):")
    for size, packed, name in rows:
        print("  %-16s %10d %10d" % (name, size, packed))
    print("  %-16s %10d %10d" % ("total", sum(r[0] for r in rows), sum(r[1] for r in rows)))


if __name__ == "__main__":
    main()
