"""Field sprite sheets pl00.png .. pl27.png.

The figures are assembled from small pixel-grid parts (head, hair, body,
clothes, headgear, props) kept as text in assets/pictures/sprites, coloured
through one named palette; assets/pictures/sprites/cast.txt says which
figure wears which parts in which colours and which cell of which sheet
shows which figure, facing, walking frame or special pose. Right-facing
cells are the left-facing ones mirrored.

build(gfx_dir) writes every sheet at its exact size; cells not listed in
the cast stay transparent.
"""
import os
import re

from pngio import write_png
from sprites_lang import (DEFAULT_ROLES, SpriteError, blit, load_sources, paint,
                          resolve_roles)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SRC = os.path.join(ROOT, "assets", "pictures", "sprites")

# Sheet index -> (width, height) in pixels.
SIZES = {0: (32, 32), 1: (32, 128), 2: (32, 128), 3: (32, 128), 4: (32, 128),
         5: (32, 160), 6: (32, 128), 7: (32, 64), 8: (160, 160), 9: (32, 192),
         10: (32, 64), 11: (32, 32), 12: (32, 32), 13: (32, 128), 14: (32, 128),
         15: (32, 32), 16: (32, 32), 17: (32, 128), 18: (64, 64), 19: (32, 32),
         20: (128, 128), 21: (96, 128), 22: (128, 32), 23: (32, 128), 24: (32, 128),
         25: (32, 128), 26: (32, 128), 27: (32, 128)}

FACINGS = ("down", "up", "left", "right")
FRAMES = ("stand", "walk1", "walk2")


class Figure:
    def __init__(self, name):
        self.name = name
        self.roles = dict(DEFAULT_ROLES)
        self.wear = []


class Cast:
    """figures and sheets read from cast.txt."""

    def __init__(self, path):
        self.figures = {}
        self.sheets = {}      # index -> (cell size, {(col, row): cell_def})
        fig = sheet = None
        with open(path, encoding="utf-8") as f:
            for n, raw in enumerate(f, 1):
                line = raw.strip()
                if not line or line.startswith("#"):
                    continue
                where = "%s:%d" % (path, n)
                words = line.split()
                if words[0] == "figure":
                    fig, sheet = Figure(words[1]), None
                    if len(words) == 4 and words[2] == "like":
                        base = self.figures[words[3]]
                        fig.roles, fig.wear = dict(base.roles), list(base.wear)
                    self.figures[fig.name] = fig
                elif words[0] == "sheet":
                    fig = None
                    idx = int(words[1])
                    size = int(words[2].split("=")[1]) if len(words) > 2 else 32
                    sheet = self.sheets.setdefault(idx, (size, {}))[1]
                elif fig is not None and words[0] == "roles":
                    for w in words[1:]:
                        k, _, v = w.partition("=")
                        if len(k) != 1 or not v:
                            raise SpriteError("%s: bad role %r" % (where, w))
                        fig.roles[k] = v
                elif fig is not None and words[0] == "wear":
                    fig.wear = words[1:]
                elif fig is not None and words[0] in ("add", "drop"):
                    for w in words[1:]:
                        if words[0] == "add":
                            fig.wear.append(w)
                        else:
                            fig.wear.remove(w)
                elif sheet is not None and words[0] in ("walk", "stand"):
                    cols = FRAMES if words[0] == "walk" else FRAMES[:1]
                    for r, facing in enumerate(FACINGS):
                        for c, frame in enumerate(cols):
                            sheet[(c, r)] = (words[1], facing, frame, [], where)
                elif sheet is not None and re.fullmatch(r"\d+,\d+", words[0]) and words[1] == "=":
                    c, r = map(int, words[0].split(","))
                    if words[3] == "pose":
                        sheet[(c, r)] = (words[2], "pose", None, words[4:], where)
                    else:
                        sheet[(c, r)] = (words[2], words[3], words[4], words[5:], where)
                else:
                    raise SpriteError("%s: cannot read %r" % (where, line))


def lookup(parts, family, facing, frame):
    """The part a figure wears for one layer family in one facing and frame,
    or None; second value: whether it must be mirrored."""
    for name in ("%s.%s.%s" % (family, facing, frame), "%s.%s" % (family, facing), family):
        if name in parts:
            return parts[name], False
        if name.endswith(".walk2") and frame == "walk2" and facing in ("down", "up"):
            alt = name[:-1] + "1"
            if alt in parts:
                return parts[alt], True
    return None, False


def cell_parts(parts, fig, facing, frame, extra):
    side = "left" if facing == "right" else facing
    out = []
    for family in fig.wear + extra:
        part, mirror = lookup(parts, family, side, frame)
        if part is not None:
            out.append(part.mirrored(32) if mirror else part)
    return out


def transform(canvas, mods, size):
    """Apply the cell modifiers that move painted pixels: !rotl (quarter turn
    counter-clockwise, head to the left), !rotr, !mirror, !dx=N, !dy=N."""
    dx = dy = 0
    for m in mods:
        if m == "!rotl":
            canvas = {(y, size - 1 - x): c for (x, y), c in canvas.items()}
        elif m == "!rotr":
            canvas = {(size - 1 - y, x): c for (x, y), c in canvas.items()}
        elif m == "!mirror":
            canvas = {(size - 1 - x, y): c for (x, y), c in canvas.items()}
        elif m.startswith("!dx="):
            dx = int(m[4:])
        elif m.startswith("!dy="):
            dy = int(m[4:])
    return {(x + dx, y + dy): c for (x, y), c in canvas.items()
            if 0 <= x + dx < size and 0 <= y + dy < size}


def render_cell(pal, parts, cast, cell_def, size=32):
    """Paint one cell; returns (canvas, mirror the whole cell?)."""
    fig_name, facing, frame, extra, where = cell_def
    if fig_name not in cast.figures:
        raise SpriteError("%s: unknown figure %s" % (where, fig_name))
    fig = cast.figures[fig_name]
    colours = resolve_roles(fig.roles, pal)
    mods = [w for w in extra if w.startswith("!")]
    words = [w for w in extra if not w.startswith("!")]
    if facing == "pose":
        missing = [w for w in words if w not in parts]
        if missing:
            raise SpriteError("%s: unknown parts %s" % (where, " ".join(missing)))
        chosen = [parts[w] for w in words]
        mirror = False
    else:
        if facing not in FACINGS or frame not in FRAMES:
            raise SpriteError("%s: bad facing/frame %s %s" % (where, facing, frame))
        worn = list(fig.wear)
        for m in mods:
            if m.startswith("!no="):
                for fam in m[4:].split(","):
                    if fam not in worn:
                        raise SpriteError("%s: %s does not wear %s" % (where, fig_name, fam))
                    worn.remove(fam)
            elif m.startswith("!as="):
                old, _, new = m[4:].partition(":")
                if old not in worn:
                    raise SpriteError("%s: %s does not wear %s" % (where, fig_name, old))
                worn[worn.index(old)] = new
        tmp = Figure(fig_name)
        under = [w[1:] for w in words if w.startswith("^")]
        tmp.wear = under + worn + [w for w in words if not w.startswith("^")]
        chosen = cell_parts(parts, tmp, facing, frame, [])
        mirror = facing == "right"
    try:
        canvas = paint(chosen, colours, size, size)
    except SpriteError as e:
        raise SpriteError("%s: %s" % (where, e))
    if mirror and any(m in mods for m in ("!rotl", "!rotr")):
        canvas = {(size - 1 - x, y): c for (x, y), c in canvas.items()}
        mirror = False
    return transform(canvas, mods, size), mirror


def render_sheets(src_dir=SRC):
    """Return {index: (w, h, rgba bytearray)} for every sheet."""
    pal, parts = load_sources(src_dir)
    cast = Cast(os.path.join(src_dir, "cast.txt"))
    out = {}
    for idx, (w, h) in SIZES.items():
        rgba = bytearray(w * h * 4)
        size, cells = cast.sheets.get(idx, (32, {}))
        for (c, r), cell_def in sorted(cells.items()):
            if (c + 1) * size > w or (r + 1) * size > h:
                raise SpriteError("%s: cell %d,%d lies outside sheet %d" % (cell_def[4], c, r, idx))
            canvas, mirror = render_cell(pal, parts, cast, cell_def, size)
            blit(rgba, w, canvas, c * size, r * size, mirror, size)
        out[idx] = (w, h, rgba)
    return out


def build(gfx_dir):
    os.makedirs(gfx_dir, exist_ok=True)
    for idx, (w, h, rgba) in render_sheets().items():
        write_png(os.path.join(gfx_dir, "pl%02d.png" % idx), w, h, bytes(rgba))
