#!/usr/bin/env python3
"""Draws the game's icon from its own art: the cheering marine on a patch of sand.

  make_icons.py ICON_DIR HEADER PALETTE GLYPHS PEOPLE GROUND NAME

Writes ICON_DIR/<N>x<N>/apps/NAME.png for the desktop's hicolor theme and HEADER,
a C++ header with the window icon's RGBA pixels for the game to hand to SDL.
The picture is drawn once at the sprites' own 16x16 and enlarged by whole factors,
so every size keeps the pixel art's hard edges.
"""
import os
import sys

from glyphs import load_glyphs
from imagelib import Canvas, write_png
from make_images import draw_scene, load_palette, load_px

BASE = 16  # pixels: the people sprites' size
THEME_SIZES = (16, 32, 48, 64, 128, 256)  # pixels: the hicolor sizes desktops look for
WINDOW_ICON_SIZE = 32  # pixels: what X11 window managers show best
SPRITE = "player_victory"
OUTLINE = "outline"


# The marine stands on an oval patch of ground (sand: olive reads on it) in the lower half.
PATCH_CENTRE = (8.0, 11.0)  # pixels
PATCH_RADII = (8.0, 5.0)  # pixels


def in_patch(x, y):
    (cx, cy), (rx, ry) = PATCH_CENTRE, PATCH_RADII
    return ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


def ground_patch(ground, outline):
    """An oval of ground with a one-pixel outline, 16x16."""
    patch = Canvas(BASE, BASE)
    for y in range(BASE):
        for x in range(BASE):
            if not in_patch(x, y):
                continue
            on_edge = not all(in_patch(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            patch.set(x, y, outline if on_edge else ground.get(x, y))
    return patch


def enlarged(canvas, factor):
    out = Canvas(canvas.width * factor, canvas.height * factor)
    out.paste(canvas, 0, 0, scale=factor)
    return out


def write_header(canvas, path):
    values = [str(v) for pixel in canvas.pixels for v in pixel]
    rows = [", ".join(values[i:i + 16]) for i in range(0, len(values), 16)]
    text = ("// Drawn by tools/assets/make_icons.py from the game's art; not edited by hand.\n"
            "#pragma once\n\n"
            f"constexpr int kWindowIconSize = {canvas.width};  // pixels, square\n"
            "// Rows top first, each pixel red, green, blue, alpha.\n"
            "constexpr unsigned char kWindowIconPixels[] = {\n  " + ",\n  ".join(rows) + "\n};\n")
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) != 8:
        raise SystemExit(__doc__)
    icon_dir, header, palette_path, glyph_path, people_path, ground_path, name = argv[1:]
    palette = load_palette(palette_path)
    people = {}
    load_px(people_path, palette, people)
    ground = draw_scene(ground_path, palette, load_glyphs(glyph_path), {})

    icon = ground_patch(ground, palette.by_name[OUTLINE])
    icon.paste(people[SPRITE], 0, 0)

    for size in THEME_SIZES:
        folder = os.path.join(icon_dir, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        write_png(enlarged(icon, size // BASE), os.path.join(folder, name + ".png"))
    write_header(enlarged(icon, WINDOW_ICON_SIZE // BASE), header)


if __name__ == "__main__":
    main(sys.argv)
