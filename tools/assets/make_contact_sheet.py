#!/usr/bin/env python3
"""Renders every sprite of the game's table, enlarged and labelled with its id, onto one PNG.

  make_contact_sheet.py DATAFILES.cpp DATADIR GLYPHS OUT.png

The sprite order comes from the compiled-in table, so the sheet shows exactly
what the game loads. Small sprites are enlarged more than the big pictures;
transparent parts show over a checkerboard.
"""
import os
import re
import sys

from glyphs import load_glyphs, text_mask
from imagelib import Canvas, read_tga, write_png

SHEET_WIDTH = 1100
BACKGROUND = (40, 42, 54, 255)
LABEL = (235, 235, 240, 255)
CHECK = ((92, 96, 110, 255), (70, 74, 86, 255))


def sprite_paths(datafiles_cpp):
    with open(datafiles_cpp, encoding="utf-8") as f:
        return re.findall(r'\{"(images/[^"]+\.tga)"', f.read())


def scale_for(canvas):
    biggest = max(canvas.width, canvas.height)
    if biggest >= 256:
        return 1
    if biggest >= 128:
        return 2
    if biggest >= 32:
        return 4
    return 8 if biggest >= 8 else 16


def label(sheet, glyphs, text, x, y):
    mask = text_mask(glyphs, text)
    for gy, row in enumerate(mask):
        for gx, ink in enumerate(row):
            if ink:
                sheet.set(x + gx, y + gy, LABEL)


def main(argv):
    if len(argv) != 5:
        raise SystemExit(__doc__)
    paths = sprite_paths(argv[1])
    glyphs = load_glyphs(argv[3])
    tiles = []
    for number, rel in enumerate(paths, 1):
        path = os.path.join(argv[2], rel)
        if not os.path.exists(path):
            print(f"missing: {rel}", file=sys.stderr)
            img = Canvas(8, 8, (255, 0, 255, 255))
        else:
            img = read_tga(path)
        tiles.append((f"{number} {os.path.splitext(os.path.basename(rel))[0]}", img, scale_for(img)))

    # Shelf packing: left to right, a new shelf when the row is full.
    pad, label_h = 10, 12
    placed, x, y, shelf = [], pad, pad, 0
    for text, img, s in tiles:
        w = max(img.width * s, len(text) * 5)
        h = img.height * s + label_h
        if x + w > SHEET_WIDTH - pad:
            x, y, shelf = pad, y + shelf + pad, 0
        placed.append((text, img, s, x, y))
        x += w + pad
        shelf = max(shelf, h)
    sheet = Canvas(SHEET_WIDTH, y + shelf + pad, BACKGROUND)
    for text, img, s, x, y in placed:
        for py in range(img.height * s):
            for px in range(img.width * s):
                sheet.set(x + px, y + label_h + py, CHECK[(px // 8 + py // 8) % 2])
        sheet.paste(img, x, y + label_h, s)
        label(sheet, glyphs, text, x, y)
    write_png(sheet, argv[4])


if __name__ == "__main__":
    main(sys.argv)
