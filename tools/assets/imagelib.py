"""Small RGBA canvas with the writers the asset tools need (TGA for the game, PNG for docs)."""
import struct
import zlib


def parse_colour(text):
    """'#rrggbb' or '#rrggbbaa' -> (r, g, b, a)."""
    t = text.lstrip("#")
    if len(t) not in (6, 8):
        raise ValueError(f"bad colour {text!r}")
    r, g, b = int(t[0:2], 16), int(t[2:4], 16), int(t[4:6], 16)
    a = int(t[6:8], 16) if len(t) == 8 else 255
    return (r, g, b, a)


class Canvas:
    """Pixels stored top row first, (r, g, b, a) tuples."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [colour] * (width * height)

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def blend(self, x, y, colour):
        """Source-over blending of one pixel."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b, a = colour
        if a >= 255:
            self.pixels[y * self.width + x] = colour
            return
        if a <= 0:
            return
        dr, dg, db, da = self.pixels[y * self.width + x]
        fa = a / 255.0
        out_a = fa + da / 255.0 * (1 - fa)
        if out_a <= 0:
            return
        k = da / 255.0 * (1 - fa)
        mix = lambda s, d: int(round((s * fa + d * k) / out_a))
        self.pixels[y * self.width + x] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(out_a * 255)))

    def paste(self, other, ox, oy, scale=1):
        for y in range(other.height):
            for x in range(other.width):
                c = other.get(x, y)
                for dy in range(scale):
                    for dx in range(scale):
                        self.blend(ox + x * scale + dx, oy + y * scale + dy, c)

    def mirrored(self):
        out = Canvas(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                out.set(self.width - 1 - x, y, self.get(x, y))
        return out


def write_tga(canvas, path):
    """Uncompressed 32-bit true-colour TGA, origin bottom-left (rows written bottom first)."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, canvas.width, canvas.height, 32, 0x08)
    body = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        for x in range(canvas.width):
            r, g, b, a = canvas.get(x, y)
            body += bytes((b, g, r, a))
    with open(path, "wb") as f:
        f.write(header + bytes(body))


def read_tga(path):
    """Reads back the TGAs this project writes (uncompressed, 32-bit, either origin)."""
    with open(path, "rb") as f:
        data = f.read()
    id_len, cmap, kind = data[0], data[1], data[2]
    width, height, bpp, desc = struct.unpack("<HHBB", data[12:18])
    if cmap != 0 or kind != 2 or bpp != 32:
        raise ValueError(f"{path}: not an uncompressed 32-bit TGA")
    canvas = Canvas(width, height)
    top_first = bool(desc & 0x20)
    offset = 18 + id_len
    for row in range(height):
        y = row if top_first else height - 1 - row
        for x in range(width):
            b, g, r, a = data[offset:offset + 4]
            offset += 4
            canvas.set(x, y, (r, g, b, a))
    return canvas


def write_png(canvas, path):
    """Opaque-or-alpha RGBA PNG through zlib."""
    raw = bytearray()
    for y in range(canvas.height):
        raw.append(0)
        for x in range(canvas.width):
            raw += bytes(canvas.get(x, y))

    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
