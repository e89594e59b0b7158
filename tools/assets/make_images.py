#!/usr/bin/env python3
"""Builds the game's TGA images from readable sources.

  make_images.py OUTDIR PALETTE GLYPHS SOURCE... [--expect NAME.tga...]

A ".px" source holds character grids: each character is a palette key (see the
palette file); "image NAME" starts a grid, a blank line or "end" closes it;
"image NAME mirror OTHER" flips OTHER left to right; a "palette" block adds
keys local to the file.

A ".scene" source is a list of drawing steps for the larger pictures (tiles and
backgrounds); see the comments in those files and draw_scene() below.
Coordinates are pixels of the picture, x to the right, y downwards from the top.
Every image is written as OUTDIR/NAME.tga. With --expect, the sources must
define exactly the listed images, no more and no fewer.
"""
import math
import os
import random
import shlex
import sys

from glyphs import load_glyphs, text_mask
from imagelib import Canvas, parse_colour, write_tga

TRANSPARENT = (0, 0, 0, 0)
BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


class Palette:
    def __init__(self):
        self.by_key = {".": TRANSPARENT}
        self.by_name = {"transparent": TRANSPARENT}

    def copy(self):
        p = Palette()
        p.by_key = dict(self.by_key)
        p.by_name = dict(self.by_name)
        return p

    def add_line(self, line, where):
        words = line.split()
        if len(words) < 2 or len(words[0]) != 1:
            raise SystemExit(f"{where}: palette lines are 'KEY #rrggbb[aa] [name]'")
        colour = TRANSPARENT if words[1] == "transparent" else parse_colour(words[1])
        self.by_key[words[0]] = colour
        if len(words) > 2:
            self.by_name[words[2]] = colour

    def colour(self, text, where):
        if text.startswith("#"):
            return parse_colour(text)
        if text in self.by_name:
            return self.by_name[text]
        if len(text) == 1 and text in self.by_key:
            return self.by_key[text]
        raise SystemExit(f"{where}: unknown colour {text!r}")


def load_palette(path):
    palette = Palette()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("  #")[0].strip() if not line.strip().startswith("#") else ""
            if line:
                palette.add_line(line, f"{path}:{number}")
    return palette


def grid_to_canvas(rows, palette, where):
    width = max(len(r) for r in rows)
    canvas = Canvas(width, len(rows))
    for y, row in enumerate(rows):
        if len(row) != width:
            raise SystemExit(f"{where}: row {y + 1} is {len(row)} wide, expected {width}")
        for x, key in enumerate(row):
            if key not in palette.by_key:
                raise SystemExit(f"{where}: unknown palette key {key!r} in row {y + 1}")
            canvas.set(x, y, palette.by_key[key])
    return canvas


def read_blocks(path):
    """Yields (header words, body lines, line number) for every block of a source file."""
    with open(path, encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f]
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip() or line.lstrip().startswith("#"):
            i += 1
            continue
        header, start = line.split(), i + 1
        i += 1
        body = []
        if header[0] in ("image", "palette", "stampdef") and not (header[0] == "image" and "mirror" in header):
            while i < len(lines) and lines[i].strip() not in ("", "end"):
                body.append(lines[i].strip())
                i += 1
            i += 1
        yield header, body, start


def load_px(path, palette, images):
    local = palette.copy()
    for header, body, number in read_blocks(path):
        where = f"{path}:{number}"
        if header[0] == "palette":
            for line in body:
                local.add_line(line, where)
        elif header[0] == "image" and len(header) == 4 and header[2] == "mirror":
            if header[3] not in images:
                raise SystemExit(f"{where}: mirror of unknown image {header[3]!r}")
            images[header[1]] = images[header[3]].mirrored()
        elif header[0] == "image" and len(header) == 2:
            images[header[1]] = grid_to_canvas(body, local, where)
        else:
            raise SystemExit(f"{where}: unknown block {' '.join(header)!r}")


# ---- scenes ---------------------------------------------------------------

def value_noise(width, height, cell, seed):
    """Smooth random field in [0, 1], periodic over width x height (cell must divide both)."""
    rng = random.Random(seed)
    gw, gh = max(1, width // cell), max(1, height // cell)
    lattice = [[rng.random() for _ in range(gw)] for _ in range(gh)]
    field = []
    for y in range(height):
        fy = y / cell
        y0 = int(fy) % gh
        y1 = (y0 + 1) % gh
        ty = fy - int(fy)
        ty = ty * ty * (3 - 2 * ty)
        row = []
        for x in range(width):
            fx = x / cell
            x0 = int(fx) % gw
            x1 = (x0 + 1) % gw
            tx = fx - int(fx)
            tx = tx * tx * (3 - 2 * tx)
            top = lattice[y0][x0] * (1 - tx) + lattice[y0][x1] * tx
            bottom = lattice[y1][x0] * (1 - tx) + lattice[y1][x1] * tx
            row.append(top * (1 - ty) + bottom * ty)
        field.append(row)
    return field


def options(words):
    opts, rest = {}, []
    for w in words:
        if "=" in w:
            k, v = w.split("=", 1)
            opts[k] = v
        else:
            rest.append(w)
    return opts, rest


def area_of(opts, canvas):
    if "area" in opts:
        x, y, w, h = (int(v) for v in opts["area"].split(","))
        return x, y, w, h
    return 0, 0, canvas.width, canvas.height


def dithered_index(value, steps, x, y):
    """Ordered dithering of value in [0, 1] to an index 0..steps-1."""
    v = value * (steps - 1) + (BAYER4[y % 4][x % 4] + 0.5) / 16 - 0.5
    return max(0, min(steps - 1, int(round(v))))


def fill_polygon(canvas, points, colour):
    ys = [p[1] for p in points]
    for y in range(max(0, int(min(ys))), min(canvas.height, int(math.ceil(max(ys))) + 1)):
        cy = y + 0.5
        xs = []
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 <= cy < y2) or (y2 <= cy < y1):
                xs.append(x1 + (cy - y1) * (x2 - x1) / (y2 - y1))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(int(math.ceil(a - 0.5)), int(math.ceil(b - 0.5))):
                canvas.blend(x, y, colour)


def draw_text(canvas, glyphs, text, cx, top, scale, fill, outline, shadow, fill2=None):
    mask = text_mask(glyphs, text)
    h, w = len(mask), len(mask[0])
    left = cx - (w * scale) // 2

    def ink(x, y):
        gx, gy = x // scale, y // scale
        return 0 <= gx < w and 0 <= gy < h and mask[gy][gx]

    W, H = w * scale, h * scale
    border = max(1, scale // 2)
    layers = []
    if shadow:
        layers.append((shadow, border + scale // 2, border + scale // 2, border))
    layers.append((outline, 0, 0, border))
    for colour, ox, oy, grow in layers:
        for y in range(-grow, H + grow):
            for x in range(-grow, W + grow):
                near = any(ink(x + dx, y + dy) for dy in range(-grow, grow + 1) for dx in range(-grow, grow + 1)
                           if abs(dx) + abs(dy) <= grow + (1 if grow > 1 else 0))
                if near:
                    canvas.blend(left + x + ox, top + y + oy, colour)
    for y in range(H):
        for x in range(W):
            if ink(x, y):
                c = fill
                if fill2 is not None:
                    # upper half fill, lower half fill2, one dithered band between
                    t = min(1.0, max(0.0, (y / max(1, H - 1) - 0.5) * 4 + 0.5))
                    c = fill if dithered_index(t, 2, x, y) == 0 else fill2
                canvas.set(left + x, top + y, c)


def draw_scene(path, palette, glyphs, stamps_out):
    canvas = None
    wrap = False
    stamps = {}
    local = palette.copy()
    for header, body, number in read_blocks(path):
        where = f"{path}:{number}"
        if header[0] == "palette":
            for line in body:
                local.add_line(line, where)
            continue
        if header[0] == "stampdef":
            stamps[header[1]] = grid_to_canvas(body, local, where)
            continue
        words = shlex.split(" ".join(header), comments=False)
        op, (opts, args) = words[0], options(words[1:])
        col = lambda t: local.colour(t, where)
        if op == "size":
            canvas = Canvas(int(args[0]), int(args[1]))
        elif canvas is None:
            raise SystemExit(f"{where}: 'size' must come first")
        elif op == "wrap":
            wrap = True
        elif op == "fill":
            c = col(args[0])
            canvas.pixels = [c] * (canvas.width * canvas.height)
        elif op == "gradient":
            # gradient Y0 Y1 C0 C1 ...: vertical, dithered between its stops
            y0, y1 = int(args[0]), int(args[1])
            stops = [col(a) for a in args[2:]]
            x0, _, w, _ = area_of(opts, canvas)
            for y in range(y0, y1 + 1):
                t = (y - y0) / max(1, y1 - y0) * (len(stops) - 1)
                seg = min(int(t), len(stops) - 2)
                f = t - seg
                for x in range(x0, x0 + w):
                    canvas.set(x, y, stops[seg] if dithered_index(f, 2, x, y) == 0 else stops[seg + 1])
        elif op == "rect":
            x, y, w, h = (int(v) for v in args[:4])
            c = col(args[4])
            for yy in range(y, y + h):
                for xx in range(x, x + w):
                    canvas.blend(xx, yy, c)
        elif op == "ellipse":
            cx, cy, rx, ry = (float(v) for v in args[:4])
            c = col(args[4])
            for yy in range(int(cy - ry) - 1, int(cy + ry) + 2):
                for xx in range(int(cx - rx) - 1, int(cx + rx) + 2):
                    if ((xx + 0.5 - cx) / rx) ** 2 + ((yy + 0.5 - cy) / ry) ** 2 <= 1.0:
                        canvas.blend(xx, yy, c)
        elif op == "softellipse":
            cx, cy, rx, ry = (float(v) for v in args[:4])
            r, g, b, a = col(args[4])
            for yy in range(int(cy - ry) - 1, int(cy + ry) + 2):
                for xx in range(int(cx - rx) - 1, int(cx + rx) + 2):
                    d = math.sqrt(((xx + 0.5 - cx) / rx) ** 2 + ((yy + 0.5 - cy) / ry) ** 2)
                    if d < 1.0:
                        k = min(1.0, (1.0 - d) * 1.8)
                        canvas.blend(xx, yy, (r, g, b, int(a * k)))
        elif op == "poly":
            c = col(args[0])
            fill_polygon(canvas, [tuple(float(v) for v in p.split(",")) for p in args[1:]], c)
        elif op == "noise":
            # noise cell=N seed=S ramp=C,C,...: a smooth random field mapped onto a colour ramp
            ramp = [col(c) for c in opts["ramp"].split(",")]
            cell = int(opts.get("cell", 16))
            field = value_noise(canvas.width, canvas.height, cell, int(opts.get("seed", 1)))
            fine = value_noise(canvas.width, canvas.height, max(2, cell // 4), int(opts.get("seed", 1)) + 99)
            grain = float(opts.get("grain", 0.25))
            x0, y0, w, h = area_of(opts, canvas)
            for y in range(y0, y0 + h):
                for x in range(x0, x0 + w):
                    v = field[y][x] * (1 - grain) + fine[y][x] * grain
                    canvas.set(x, y, ramp[dithered_index(v, len(ramp), x, y)])
        elif op == "scatter":
            # scatter STAMP count=N seed=S [area=...] [mirror=random]: stamps at random places
            stamp = stamps[args[0]]
            rng = random.Random(int(opts.get("seed", 1)))
            x0, y0, w, h = area_of(opts, canvas)
            for _ in range(int(opts.get("count", 10))):
                px = x0 + rng.randrange(w)
                py = y0 + rng.randrange(h)
                img = stamp.mirrored() if opts.get("mirror") == "random" and rng.random() < 0.5 else stamp
                paste_stamp(canvas, img, px - img.width // 2, py - img.height // 2, wrap)
        elif op == "stamp":
            img = stamps[args[0]]
            if "mirror" in args[3:]:
                img = img.mirrored()
            paste_stamp(canvas, img, int(args[1]), int(args[2]), wrap)
        elif op == "repeat":
            # repeat STAMP x y dx count: a row of stamps
            img = stamps[args[0]]
            x, y, dx, count = (int(v) for v in args[1:5])
            for i in range(count):
                paste_stamp(canvas, img, x + i * dx, y, wrap)
        elif op == "text":
            # text CX TOP "string" scale=N fill=C [fill2=C] outline=C [shadow=C]
            draw_text(canvas, glyphs, args[2], int(args[0]), int(args[1]), int(opts.get("scale", 1)),
                      col(opts["fill"]), col(opts["outline"]), col(opts["shadow"]) if "shadow" in opts else None,
                      col(opts["fill2"]) if "fill2" in opts else None)
        else:
            raise SystemExit(f"{where}: unknown step {op!r}")
    return canvas


def paste_stamp(canvas, img, ox, oy, wrap):
    for y in range(img.height):
        for x in range(img.width):
            c = img.get(x, y)
            if c[3] == 0:
                continue
            px, py = ox + x, oy + y
            if wrap:
                px %= canvas.width
                py %= canvas.height
            canvas.blend(px, py, c)


def main(argv):
    if len(argv) < 5:
        raise SystemExit(__doc__)
    expected = None
    if "--expect" in argv:
        cut = argv.index("--expect")
        expected, argv = {os.path.splitext(n)[0] for n in argv[cut + 1:]}, argv[:cut]
    out_dir, palette_path, glyph_path, sources = argv[1], argv[2], argv[3], argv[4:]
    palette = load_palette(palette_path)
    glyphs = load_glyphs(glyph_path)
    images = {}
    for path in sources:
        if path.endswith(".px"):
            load_px(path, palette, images)
        elif path.endswith(".scene"):
            name = os.path.splitext(os.path.basename(path))[0]
            images[name] = draw_scene(path, palette, glyphs, images)
        else:
            raise SystemExit(f"{path}: unknown source kind")
    if expected is not None and set(images) != expected:
        raise SystemExit(f"images missing: {sorted(expected - set(images))}, "
                         f"images nobody uses: {sorted(set(images) - expected)}")
    os.makedirs(out_dir, exist_ok=True)
    for name, canvas in images.items():
        write_tga(canvas, os.path.join(out_dir, name + ".tga"))


if __name__ == "__main__":
    main(sys.argv)
