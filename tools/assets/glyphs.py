"""Reads the glyph grids of assets/font/glyphs.txt (shared by the font, title and contact-sheet tools)."""

GRID_ROWS = 8


def _name_to_char(name):
    return " " if name == "space" else name


def load_glyphs(path):
    """Returns {char: [row strings]}; every grid padded to GRID_ROWS rows of equal width."""
    glyphs = {}
    mirrors = []
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if line.startswith("#") and current is None or line.strip() == "" and current is None:
                continue
            if line.startswith("glyph "):
                words = line.split()
                char = _name_to_char(words[1])
                if char in glyphs:
                    raise SystemExit(f"{path}:{number}: glyph {words[1]!r} defined twice")
                if len(words) == 4 and words[2] == "mirror":
                    mirrors.append((char, _name_to_char(words[3]), number))
                    glyphs[char] = None
                    current = None
                elif len(words) == 2:
                    glyphs[char] = []
                    current = char
                else:
                    raise SystemExit(f"{path}:{number}: bad glyph line")
                continue
            if current is None:
                if line.strip():
                    raise SystemExit(f"{path}:{number}: grid row outside a glyph")
                continue
            if line.strip() == "":
                current = None
                continue
            if set(line) - {"#", "."}:
                raise SystemExit(f"{path}:{number}: only '#' and '.' belong in a glyph row")
            glyphs[current].append(line)
    for char, source, number in mirrors:
        if not glyphs.get(source):
            raise SystemExit(f"{path}:{number}: mirror of unknown glyph {source!r}")
        glyphs[char] = [row[::-1] for row in glyphs[source]]
    for char, rows in glyphs.items():
        width = max((len(r) for r in rows), default=0)
        if any(len(r) != width for r in rows):
            raise SystemExit(f"{path}: glyph {char!r} has rows of unequal width")
        if len(rows) > GRID_ROWS:
            raise SystemExit(f"{path}: glyph {char!r} is taller than {GRID_ROWS} rows")
        glyphs[char] = rows + ["." * width] * (GRID_ROWS - len(rows))
    return glyphs


def text_mask(glyphs, text, spacing=1, space_width=3):
    """Ink mask of a line of text as a list of rows of booleans (GRID_ROWS high)."""
    columns = []
    for char in text:
        rows = glyphs.get(char)
        if char == " " or rows is None:
            columns.extend([[False] * GRID_ROWS] * space_width)
            continue
        for x in range(len(rows[0])):
            columns.append([rows[y][x] == "#" for y in range(GRID_ROWS)])
        columns.extend([[False] * GRID_ROWS] * spacing)
    if columns and text and text[-1] != " ":
        columns = columns[:-spacing] if spacing else columns
    return [[col[y] for col in columns] for y in range(GRID_ROWS)]
