#!/usr/bin/env python3
"""Writes the site's service worker from its template: the version is a digest of
every file the site serves (so any change makes a new worker and cache) and the
list of files to keep is every file of the site (its folders too) but the worker.

usage: make_service_worker.py TEMPLATE SITE_FOLDER OUTPUT.js
"""
import hashlib
import json
import os
import sys

VERSION_DIGITS = 16  # hex digits of the digest kept in the cache's name


def site_files(site, output):
    names = []
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.join(folder, name)
            if os.path.abspath(path) != output:
                names.append(os.path.relpath(path, site).replace(os.sep, "/"))
    return sorted(names)


def main():
    template, site, output = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
    names = site_files(site, output)
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(site, name), "rb") as file:
            digest.update(hashlib.sha256(file.read()).digest())
    with open(template) as file:
        text = file.read()
    # The page itself is asked for as "./" (the folder) as well as by name.
    files = ["./"] + names
    text = text.replace("@VERSION@", digest.hexdigest()[:VERSION_DIGITS])
    text = text.replace("@FILES@", json.dumps(files))
    with open(output, "w") as file:
        file.write(text)


if __name__ == "__main__":
    main()
