#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora under tests/fuzz/corpus/.

Run it again after changing a seed; the files it writes are committed so the
fuzz runner needs no build step.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def font(tex_width, tex_height, first_code, cells):
    """A font file: header, one (w, h, s1, t1, s2, t2) record per code, texels.

    cells holds (width, height) in texels for each code from first_code on."""
    last_code = first_code + len(cells) - 1
    out = struct.pack("<6i", 7, tex_width, tex_height, first_code, last_code, 0)
    for index, (width, height) in enumerate(cells):
        w, h = width / tex_width, height / tex_height
        s1 = (index % 4) / 4
        out += struct.pack("<6f", w, h, s1, 1.0, s1 + w, 1.0 - h)
    for texel in range(tex_width * tex_height):
        out += bytes((0xFF, 0xFF if texel % 3 else 0))  # luminance, alpha
    return out


SEEDS = {
    "font": {
        # Codes 32..90, so record number 32 (the line height) is there.
        "plain.glf": font(16, 8, 32, [(3, 6)] * 59),
        # Too few records for record number firstCode: the height falls back.
        "short.glf": font(8, 4, 65, [(2, 3), (1, 4), (2, 2)]),
        # A range starting at 0, which takes control codes too.
        "from-zero.glf": font(8, 8, 0, [(1, 2)] * 128),
    },
}


def main():
    for what, files in SEEDS.items():
        folder = os.path.join(HERE, "corpus", what)
        os.makedirs(folder, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)


if __name__ == "__main__":
    main()
