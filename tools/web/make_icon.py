#!/usr/bin/env python3
"""Makes the page's icon from the game's art: the marine, facing the player,
scaled up in whole pixels onto a square picture, 32x32 unless a size is given (the
installed page's icons are larger).

usage: make_icon.py IMAGES_FOLDER OUTPUT.png [SIZE]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
import imagelib  # noqa: E402

ICON_SIZE = 32  # pixels, unless given


def main():
    images, output = sys.argv[1], sys.argv[2]
    size = int(sys.argv[3]) if len(sys.argv) > 3 else ICON_SIZE
    marine = imagelib.read_tga(os.path.join(images, "player_d.tga"))
    scale = max(1, size // max(marine.width, marine.height))
    icon = imagelib.Canvas(size, size)
    icon.paste(marine, (size - marine.width * scale) // 2, (size - marine.height * scale) // 2, scale)
    imagelib.write_png(icon, output)


if __name__ == "__main__":
    main()
