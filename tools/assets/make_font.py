#!/usr/bin/env python3
"""Builds the game's font file from the glyph grids.

Layout (little-endian): six 32-bit header words (texture name, texture width,
texture height, first code, last code, a spare word), then one record of six
floats per code (w, h, s1, t1, s2, t2 as fractions of the texture), then the
luminance-alpha texels, row t = 0 first.
"""
import struct
import sys

from glyphs import GRID_ROWS, load_glyphs

FIRST_CODE = 32   # the line-height read uses record number FIRST_CODE, i.e. code 64 '@'
LAST_CODE = 126
SCALE = 2         # texels per grid cell: text is drawn at half scale, so one cell is one unit
SPACING = 1       # empty grid columns after each glyph
TEX_WIDTH = 256
CELL_HEIGHT = GRID_ROWS * SCALE


def build(glyph_path, out_path):
    glyphs = load_glyphs(glyph_path)
    missing = [chr(c) for c in range(FIRST_CODE + 1, LAST_CODE + 1) if chr(c) not in glyphs]
    if missing:
        raise SystemExit(f"glyphs missing for: {''.join(missing)}")

    # Pack the cells row by row; each cell carries its letter spacing on the right.
    # The space stays zero wide: the text drawing already moves a fixed step for it.
    placements = {}
    x = y = 0
    for code in range(FIRST_CODE, LAST_CODE + 1):
        rows = glyphs.get(chr(code), [""] * GRID_ROWS)
        width = 0 if code == 32 else (len(rows[0]) + SPACING) * SCALE
        if x + width > TEX_WIDTH:
            x, y = 0, y + CELL_HEIGHT
        placements[code] = (x, y, width)
        x += width
    tex_height = 1
    while tex_height < y + CELL_HEIGHT:
        tex_height *= 2

    texels = bytearray(TEX_WIDTH * tex_height * 2)
    for code, (cx, cy, width) in placements.items():
        rows = glyphs.get(chr(code), [])
        for gy, row in enumerate(rows):
            for gx, cell in enumerate(row):
                if cell != "#":
                    continue
                for dy in range(SCALE):
                    for dx in range(SCALE):
                        i = ((cy + gy * SCALE + dy) * TEX_WIDTH + cx + gx * SCALE + dx) * 2
                        texels[i] = 255      # luminance: white ink
                        texels[i + 1] = 255  # alpha
    out = bytearray(struct.pack("<6i", 0, TEX_WIDTH, tex_height, FIRST_CODE, LAST_CODE, 0))
    for code in range(FIRST_CODE, LAST_CODE + 1):
        cx, cy, width = placements[code]
        out += struct.pack("<6f", width / TEX_WIDTH, CELL_HEIGHT / tex_height, cx / TEX_WIDTH,
                           cy / tex_height, (cx + width) / TEX_WIDTH, (cy + CELL_HEIGHT) / tex_height)
    out += texels
    with open(out_path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit("usage: make_font.py GLYPHS.txt OUT.glf")
    build(sys.argv[1], sys.argv[2])
