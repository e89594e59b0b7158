#!/usr/bin/env python3
"""Makes the browser's share of the data files from the built ones: what the menu
needs before its first frame goes into the package the page preloads, with the
pictures as PNG (the desktop's are uncompressed TGA; the browser's image reader
takes either); the music and the sound effects are served as files of their own
beside the page, which the browser's sound layer fetches when the game first asks
for them, and the page in the background: "ondemand.json" in the site lists them
in the order the background takes them, the effects before the music, small first.

usage: pack_data.py DATA_FOLDER PACKAGE_FOLDER SITE_FOLDER
"""
import json
import os
import shutil
import struct
import sys
import zlib

ON_DEMAND = ("sounds",)  # folders served beside the page instead of preloaded
TGA_HEADER = 18  # bytes
TGA_TRUE_COLOUR = 2
TGA_TOP_ORIGIN = 0x20  # descriptor bit: the first row is the top one
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PNG_RGBA = 6  # colour type
BYTES_PER_PIXEL = 4


def read_tga(path):
    """Width, height and top-down RGBA rows of an uncompressed 32-bit TGA."""
    with open(path, "rb") as file:
        data = file.read()
    id_length, colour_map, kind = data[0], data[1], data[2]
    width, height, depth, descriptor = struct.unpack("<HHBB", data[12:18])
    if kind != TGA_TRUE_COLOUR or colour_map != 0 or depth != 32:
        raise ValueError("%s: not an uncompressed 32-bit TGA" % path)
    start = TGA_HEADER + id_length
    stride = width * BYTES_PER_PIXEL
    rows = []
    for y in range(height):
        bgra = data[start + y * stride:start + (y + 1) * stride]
        rgba = bytearray(bgra)
        rgba[0::4], rgba[2::4] = bgra[2::4], bgra[0::4]
        rows.append(bytes(rgba))
    if not descriptor & TGA_TOP_ORIGIN:
        rows.reverse()
    return width, height, rows


def filtered(row, above):
    """The row under the PNG filter that leaves the smallest sum of bytes (as signed),
    the usual guess at what deflates best: none, sub or up."""
    sub = bytes((row[i] - (row[i - BYTES_PER_PIXEL] if i >= BYTES_PER_PIXEL else 0)) & 0xFF
                for i in range(len(row)))
    up = bytes((row[i] - above[i]) & 0xFF for i in range(len(row)))
    cost = lambda line: sum(b if b < 128 else 256 - b for b in line)
    return min(((0, row), (1, sub), (2, up)), key=lambda choice: cost(choice[1]))


def png_bytes(width, height, rows):
    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))

    raw = bytearray()
    above = bytes(width * BYTES_PER_PIXEL)
    for row in rows:
        kind, line = filtered(row, above)
        raw.append(kind)
        raw += line
        above = row
    header = struct.pack(">IIBBBBB", width, height, 8, PNG_RGBA, 0, 0, 0)
    return (PNG_SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def write_if_changed(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, "rb") as file:
            if file.read() == data:
                return
    with open(path, "wb") as file:
        file.write(data)


def main():
    data, package, site = sys.argv[1], sys.argv[2], sys.argv[3]
    on_demand = []
    for folder, _, names in os.walk(data):
        relative = os.path.relpath(folder, data)
        top = relative.split(os.sep)[0]
        for name in sorted(names):
            source = os.path.join(folder, name)
            if top in ON_DEMAND:
                with open(source, "rb") as file:
                    write_if_changed(os.path.join(site, relative, name), file.read())
                on_demand.append((name.endswith(".mp3"), os.path.getsize(source),
                                  os.path.join(relative, name).replace(os.sep, "/")))
            elif name.endswith(".tga"):
                width, height, rows = read_tga(source)
                write_if_changed(os.path.join(package, relative, name[:-len(".tga")] + ".png"),
                                 png_bytes(width, height, rows))
            else:
                with open(source, "rb") as file:
                    write_if_changed(os.path.join(package, relative, name), file.read())
    listing = json.dumps([path for _, _, path in sorted(on_demand)], indent=1) + "\n"
    write_if_changed(os.path.join(site, "ondemand.json"), listing.encode())


if __name__ == "__main__":
    main()
