#!/usr/bin/env python3
"""Writes the sines and cosines of a civilian's stride directions as exact C++
hex-float literals, computed by the build machine's C library (Python's math.sin
and math.cos call it).

The game draws a stride's direction as one of a fixed set of angles. C libraries
round sin and cos differently in the last bit (the browser's differs from
Debian's in 61 of these 1024 angles), and a last bit is enough to move a
civilian a unit elsewhere a while later; with the values taken from one table,
every build walks the same.

usage: make_stride_directions.py Talker.h OUTPUT
"""
import math
import re
import sys


def constant(header, name):
    found = re.search(r"\b%s\s*=\s*([0-9.eE+-]+)\s*;" % name, header)
    if not found:
        sys.exit("%s not found" % name)
    return found.group(1)


def main():
    header_path, output = sys.argv[1], sys.argv[2]
    header = open(header_path).read()
    steps = int(constant(header, "kAngleSteps"))
    step = float(constant(header, "kAngleStep"))
    lines = ["// Made by tools/make_stride_directions.py from %d angles of %r radians." % (steps, step),
             "constexpr double kStrideSines[%d] = {" % steps]
    # The angle as the game computes it: the step number times the step, in doubles.
    lines += ["    %s," % float.hex(math.sin(k * step)) for k in range(steps)]
    lines += ["};", "constexpr double kStrideCosines[%d] = {" % steps]
    lines += ["    %s," % float.hex(math.cos(k * step)) for k in range(steps)]
    lines += ["};", ""]
    with open(output, "w") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
