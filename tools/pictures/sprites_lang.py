"""Reader and painter for the field sprite sources in assets/pictures/sprites.

Three kinds of text files live there:

palette.txt   `name #rrggbb` lines: every colour the sprites use, by name.
parts_*.txt   pixel grids. A block starts with `== NAME @X,Y [flags]` and its
              rows follow until a blank line; `== NAME = OTHER` reuses a
              grid defined above under a second name. `.` is transparent; every other
              character is a colour role (see ROLES below) that the figure
              drawing it maps to a palette colour. Flags: `noline` (the part
              gets no outline of its own), `flip` (the grid is mirrored
              left-right when read).
cast.txt      figures (which parts they wear and which colours fill their
              roles) and sheets (which figure, facing and frame goes into
              which cell). The file documents its own syntax at the top.

Painting a cell: the parts are laid down in order. Each part first gets a
one-pixel dark outline around its own shape (so an arm drawn over the chest
or hair drawn over the face stays readable), then its fill. Every colour
role is shaded automatically on its right and bottom edges (light from the
upper left); lower-case roles are always the shaded tone. Finally the whole
silhouette gets an outline too. Alpha is hard: 0 or 255.
"""
import os
import re

# Roles never shaded automatically (outline, eyes, mouth, eye shine).
FLAT_ROLES = set("KEWRQ")
# Default role -> palette name; a figure overrides what it needs.
DEFAULT_ROLES = {
    "K": "outline", "E": "eye_dark", "W": "white", "R": "mouth", "Q": "blush",
    "S": "skin", "H": "hair_brown", "A": "cloth_grey", "B": "cloth_brown",
    "C": "leather", "F": "boots", "G": "gold", "M": "steel", "T": "wood",
    "X": "gem_red", "Y": "white", "Z": "steel", "V": "cloth_grey", "U": "white",
    "I": "eye_blue", "L": "@light H", "N": "@light M", "O": "@light G",
}

PART_HEAD = re.compile(r"^==\s*(\S+)\s*@\s*(-?\d+)\s*,\s*(-?\d+)\s*(.*)$")
PART_ALIAS = re.compile(r"^==\s*(\S+)\s*=\s*(\S+)\s*$")


class SpriteError(ValueError):
    pass


# ----------------------------------------------------------------- colours

def hexrgb(text):
    text = text.strip().lstrip("#")
    if not re.fullmatch(r"[0-9a-fA-F]{6}", text):
        raise SpriteError("bad colour %r" % text)
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def shade(rgb):
    """Darker tone of a colour, leaning towards violet like cel-painted shadow."""
    r, g, b = rgb
    return (int(r * 0.70 + 4), int(g * 0.64 + 6), int(min(255, b * 0.74 + 22)))


def light(rgb):
    r, g, b = rgb
    return tuple(min(255, int(c + (255 - c) * 0.45)) for c in (r, g, b))


# ----------------------------------------------------------------- reading

def read_palette(path):
    pal = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.split("#", 1)[0] if line.lstrip().startswith("#") else line
            line = line.strip()
            if not line:
                continue
            m = re.fullmatch(r"(\w+)\s+(#[0-9a-fA-F]{6})", line)
            if not m:
                raise SpriteError("%s:%d: expected `name #rrggbb`" % (path, n))
            pal[m.group(1)] = hexrgb(m.group(2))
    return pal


def read_parts(path, parts):
    """Add the grids of one parts file to `parts` (name -> Part)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        alias = PART_ALIAS.match(line)
        if alias:
            if alias.group(2) not in parts:
                raise SpriteError("%s:%d: %s is not defined above" % (path, i + 1, alias.group(2)))
            parts[alias.group(1)] = parts[alias.group(2)]
            i += 1
            continue
        m = PART_HEAD.match(line)
        if not m:
            if line and not line.startswith("#"):
                raise SpriteError("%s:%d: text outside a part: %r" % (path, i + 1, line))
            i += 1
            continue
        name, ox, oy, flags = m.group(1), int(m.group(2)), int(m.group(3)), m.group(4).split()
        if name in parts:
            raise SpriteError("%s:%d: part %s defined twice" % (path, i + 1, name))
        rows = []
        i += 1
        while i < len(lines) and lines[i].strip():
            rows.append(lines[i].rstrip())
            i += 1
        if "flip" in flags:
            width = max(len(r) for r in rows)
            rows = [r.ljust(width, ".")[::-1] for r in rows]
        parts[name] = Part(name, ox, oy, rows, "noline" not in flags)
    return parts


class Part:
    def __init__(self, name, ox, oy, rows, outline=True):
        self.name = name
        self.outline = outline
        self.pixels = {}
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch not in ". ":
                    self.pixels[(ox + x, oy + y)] = ch

    def mirrored(self, width):
        p = Part.__new__(Part)
        p.name, p.outline = self.name + "~", self.outline
        p.pixels = {(width - 1 - x, y): ch for (x, y), ch in self.pixels.items()}
        return p

    def shifted(self, dx, dy):
        p = Part.__new__(Part)
        p.name, p.outline = self.name, self.outline
        p.pixels = {(x + dx, y + dy): ch for (x, y), ch in self.pixels.items()}
        return p


# ----------------------------------------------------------------- painting

def resolve_roles(roles, pal):
    """Role char -> (base, shade) RGB for a figure's role table."""
    out = {}
    for ch, name in roles.items():
        if name.startswith("@light "):
            continue
        if name.startswith("#"):
            rgb = hexrgb(name)
        elif name in pal:
            rgb = pal[name]
        else:
            raise SpriteError("role %s: colour %r is not in the palette" % (ch, name))
        out[ch] = (rgb, shade(rgb))
    for ch, name in roles.items():
        if name.startswith("@light "):
            src = name.split()[1]
            base = out[src][0] if src in out else (255, 255, 255)
            out[ch] = (light(base), base)
    return out


def _colour(ch, shaded, colours):
    key = ch.upper() if ch.islower() else ch
    if key not in colours:
        raise SpriteError("colour role %r is not defined for this figure" % ch)
    base, dark = colours[key]
    if ch.islower() or shaded:
        return dark
    return base


def paint(parts, colours, width=32, height=32):
    """Lay parts down in order; returns {(x, y): rgb}."""
    outline = colours["K"][0]
    canvas = {}
    for part in parts:
        px = part.pixels
        if part.outline:
            for (x, y) in px:
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if (nx, ny) not in px and 0 <= nx < width and 0 <= ny < height:
                        canvas[(nx, ny)] = outline
        for (x, y), ch in px.items():
            if not (0 <= x < width and 0 <= y < height):
                continue
            shaded = False
            if ch.isupper() and ch not in FLAT_ROLES:
                same = (ch, ch.lower())
                right, left = px.get((x + 1, y)), px.get((x - 1, y))
                below, above = px.get((x, y + 1)), px.get((x, y - 1))
                shaded = ((right not in same and left in same) or
                          (below not in same and above in same))
            canvas[(x, y)] = _colour(ch, shaded, colours)
    # the silhouette's own outline (covers parts drawn without one)
    ring = []
    for (x, y) in canvas:
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if (nx, ny) not in canvas and 0 <= nx < width and 0 <= ny < height:
                ring.append((nx, ny))
    for p in ring:
        canvas[p] = outline
    return canvas


def blit(sheet, sw, canvas, cx, cy, mirror=False, cw=32):
    """Copy a painted cell into the RGBA bytearray of a sheet sw pixels wide."""
    for (x, y), rgb in canvas.items():
        if mirror:
            x = cw - 1 - x
        i = ((cy + y) * sw + cx + x) * 4
        sheet[i:i + 4] = bytes((rgb[0], rgb[1], rgb[2], 255))


def load_sources(src_dir):
    pal = read_palette(os.path.join(src_dir, "palette.txt"))
    parts = {}
    for name in sorted(os.listdir(src_dir)):
        if name.startswith("parts_") and name.endswith(".txt"):
            read_parts(os.path.join(src_dir, name), parts)
    return pal, parts
