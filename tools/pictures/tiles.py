"""Builds the tile sheet part.png (608 x 320: 19 columns x 10 rows of 32 x 32
tiles, tile t at x = (t div 10) * 32, y = (t mod 10) * 32).

Sources, all in assets/pictures/tiles/:
  palette.txt   named colours (ramps dark 0 .. light 4)
  recipes.txt   one line per tile value: the layers that paint it, bottom
                first, separated by "|"; each layer is a brush name from
                tiles_brush.py with key=value arguments, or "grid NAME" for a
                hand-drawn pixel grid
  grids/*.txt   pixel grids with their own legend of palette names

Every drawn tile is fully opaque: the field copies tiles plainly (no mask),
and covering cells are pasted over the hero as whole squares. Only tile 99,
which the field never takes from the sheet (the background picture shows
there), is left transparent. Values without a recipe stay transparent too.
"""
import os
import sys

from pngio import write_png
from tiles_brush import BRUSHES
import tiles_more  # noqa: F401  (registers its brushes)
from tiles_canvas import SIZE, Tile

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "pictures", "tiles"))

COLS, ROWS = 19, 10
SHEET_W, SHEET_H = COLS * SIZE, ROWS * SIZE
BACKGROUND_HOLE = 99

# Recipe keys that clash with Python names are written plainly in the recipes.
_KEY_ALIASES = {"ramp": "ramp_", "open": "open_"}


def load_palette(path=None):
    pal = {}
    with open(path or os.path.join(SRC, "palette.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if len(line) == 4:
                pal[line[0]] = tuple(int(v) for v in line[1:])
    return pal


def load_grid(name, pal):
    """Read grids/NAME.txt: a legend (char = palette name or "none") and the
    rows of the picture. An optional "at X Y" line places it in the tile."""
    path = os.path.join(SRC, "grids", name + ".txt")
    legend, rows, at = {}, [], None
    section = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("#") or not line.strip() and section != "rows":
                continue
            if line.strip() == "legend:":
                section = "legend"
                continue
            if line.strip() == "rows:":
                section = "rows"
                continue
            if line.startswith("at "):
                _, x, y = line.split()
                at = (int(x), int(y))
                continue
            if section == "legend":
                ch, colour = line[0], line[1:].strip()
                legend[ch] = None if colour == "none" else pal[colour]
            elif section == "rows" and line.strip():
                rows.append(line)
    h = len(rows)
    w = max(len(r) for r in rows)
    if at is None:
        at = ((SIZE - w) // 2, SIZE - h)
    return legend, rows, at


def _grid_layer(t, pal, name, x=None, y=None):
    legend, rows, (ax, ay) = load_grid(name, pal)
    if x is not None:
        ax = int(x)
    if y is not None:
        ay = int(y)
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            c = legend.get(ch)
            if c is not None:
                t.set(ax + i, ay + j, c)


def parse_layer(text):
    words = text.split()
    name, args, pos = words[0], {}, []
    for w in words[1:]:
        if "=" in w:
            k, v = w.split("=", 1)
            args[_KEY_ALIASES.get(k, k)] = v
        else:
            pos.append(w)
    return name, pos, args


def load_recipes(path=None):
    recipes = {}
    with open(path or os.path.join(SRC, "recipes.txt"), encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            value, rest = line.split(None, 1)
            v = int(value)
            if not 0 <= v < COLS * ROWS:
                raise ValueError(f"recipes.txt:{n}: tile value {v} is outside the sheet")
            if v in recipes:
                raise ValueError(f"recipes.txt:{n}: tile {v} has two recipes")
            recipes[v] = [parse_layer(p) for p in rest.split("|")]
    return recipes


def render_tile(layers, pal):
    t = Tile()
    for name, pos, args in layers:
        t.wrap = False
        if name == "grid":
            _grid_layer(t, pal, pos[0], **args)
        else:
            if name not in BRUSHES:
                raise ValueError(f"unknown tile brush '{name}'")
            for k, v in list(args.items()):
                if v.lstrip("-").isdigit():
                    args[k] = int(v)
            BRUSHES[name](t, pal, **args)
    return t


def load_catalogue(path=None):
    """The map makers' tile list: value -> (name, role). Missing file: {}."""
    path = path or os.path.join(SRC, "catalogue.txt")
    cat = {}
    if not os.path.exists(path):
        return cat
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cols = line.rstrip("\n").split("\t")
            if not cols[0].strip().isdigit():
                continue
            cat[int(cols[0])] = (cols[1] if len(cols) > 1 else "", cols[2] if len(cols) > 2 else "")
    return cat


def tile_origin(v):
    return (v // ROWS) * SIZE, (v % ROWS) * SIZE


def render_sheet():
    pal = load_palette()
    recipes = load_recipes()
    sheet = bytearray(SHEET_W * SHEET_H * 4)
    for v, layers in sorted(recipes.items()):
        if v == BACKGROUND_HOLE:
            continue
        t = render_tile(layers, pal)
        ox, oy = tile_origin(v)
        for y in range(SIZE):
            for x in range(SIZE):
                c = t.px[y][x]
                if c is None:
                    raise ValueError(f"tile {v}: pixel ({x}, {y}) left transparent; "
                                     "give the recipe a ground layer first")
                o = ((oy + y) * SHEET_W + ox + x) * 4
                sheet[o:o + 4] = bytes((c[0], c[1], c[2], 255))
    missing = sorted(v for v in load_catalogue() if v not in recipes and v != BACKGROUND_HOLE)
    if missing:
        print("tiles: catalogue values without a picture: " + ", ".join(map(str, missing)),
              file=sys.stderr)
    return sheet


def build(gfx_dir):
    write_png(os.path.join(gfx_dir, "part.png"), SHEET_W, SHEET_H, render_sheet())
