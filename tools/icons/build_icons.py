"""Builds the desktop icon of the game from its own pictures.

The prince in his victory pose (sprite sheet 20, cell column 3, row 1) stands
on the meadow tile (tile 0) inside a rounded, dark-edged square. The 32 x 32
picture is the master; every other size is made from it: whole-number
enlargements stay crisp pixel art, other sizes are enlarged to a whole multiple
first and then averaged down, so no pixel row is dropped or doubled unevenly.

Output: <out>/hicolor/<N>x<N>/apps/zorvane.png for each size.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures"))
import pngio  # noqa: E402

SIZES = [16, 24, 32, 48, 64, 128, 256]
BASE = 32
HERO_SHEET = "pl20.png"
HERO_CELL = (3, 1)        # column, row: facing the viewer, one arm raised
GROUND_TILE = 0           # meadow
EDGE = (40, 28, 48)       # the dark outline colour of the sprites
RADIUS = 5                # corner radius of the rounded square at 32 x 32


def cell(path, col, row, size=32):
    w, h, px = pngio.read_png(path)
    if w < (col + 1) * size or h < (row + 1) * size:
        raise SystemExit(f"build_icons: {path} is {w} x {h}, too small for cell ({col}, {row})")
    out = bytearray(size * size * 4)
    for y in range(size):
        s = ((row * size + y) * w + col * size) * 4
        out[y * size * 4:(y + 1) * size * 4] = px[s:s + size * 4]
    return out


def inside(x, y, n, r):
    """True when pixel (x, y) lies in an n x n square with corners of radius r."""
    cx = min(max(x + 0.5, r), n - r)
    cy = min(max(y + 0.5, r), n - r)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def master(gfx):
    tile = GROUND_TILE
    ground = cell(os.path.join(gfx, "part.png"), tile // 10, tile % 10)
    hero = cell(os.path.join(gfx, HERO_SHEET), *HERO_CELL)
    out = bytearray(BASE * BASE * 4)
    for y in range(BASE):
        for x in range(BASE):
            o = (y * BASE + x) * 4
            if not inside(x, y, BASE, RADIUS):
                continue  # transparent corner
            # The hero's alpha is hard (0 or 255): either his pixel or the ground's.
            src = hero if hero[o + 3] >= 128 else ground
            out[o:o + 3] = src[o:o + 3]
            out[o + 3] = 255
            # One-pixel dark rim just inside the rounded edge.
            if not all(inside(x + dx, y + dy, BASE, RADIUS) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out[o:o + 3] = bytes(EDGE)
    return out


def resize(px, n, size):
    """Enlarge n x n pixels by a whole factor, then average blocks down to size."""
    k = 1
    while (n * k) % size:
        k += 1
    big = n * k
    step = big // size
    out = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            acc = [0, 0, 0, 0]
            for by in range(y * step, (y + 1) * step):
                for bx in range(x * step, (x + 1) * step):
                    s = ((by // k) * n + bx // k) * 4
                    a = px[s + 3]
                    acc[0] += px[s] * a
                    acc[1] += px[s + 1] * a
                    acc[2] += px[s + 2] * a
                    acc[3] += a
            o = (y * size + x) * 4
            count = step * step
            if acc[3]:
                out[o:o + 3] = bytes(round(acc[i] / acc[3]) for i in range(3))
            out[o + 3] = round(acc[3] / count)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--gfx", required=True, help="folder of the built pictures (pl20.png, part.png)")
    ap.add_argument("--out", required=True, help="icon theme root; writes <out>/hicolor/NxN/apps/zorvane.png")
    args = ap.parse_args()
    base = master(args.gfx)
    for size in SIZES:
        folder = os.path.join(args.out, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        pngio.write_png(os.path.join(folder, "zorvane.png"), size, size, resize(base, BASE, size))


if __name__ == "__main__":
    main()
