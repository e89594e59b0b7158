#!/usr/bin/env python3
"""Makes the page's icon from the game's art: the marine, facing the player,
scaled up in whole pixels onto a 32x32 picture.

usage: make_icon.py IMAGES_FOLDER OUTPUT.png
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
import imagelib  # noqa: E402

ICON_SIZE = 32  # pixels


def main():
    images, output = sys.argv[1], sys.argv[2]
    marine = imagelib.read_tga(os.path.join(images, "player_d.tga"))
    scale = max(1, ICON_SIZE // max(marine.width, marine.height))
    icon = imagelib.Canvas(ICON_SIZE, ICON_SIZE)
    icon.paste(marine, (ICON_SIZE - marine.width * scale) // 2, (ICON_SIZE - marine.height * scale) // 2, scale)
    imagelib.write_png(icon, output)


if __name__ == "__main__":
    main()
