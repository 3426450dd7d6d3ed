"""Enemy pictures en01.png .. en26.png.

Each enemy is an SVG drawing in assets/pictures/enemies/enNN.svg coloured by
the palette enNN.pal. Enemies 23-26 are stronger kin of 19, 18, 21 and 22:
their palettes name the drawing they share (`svg = en19`) and their alpha is
copied from the base picture, because the game uses the base enemy's mask.
"""
import os

from enemies_svg import apply_palette, expand_cel, harden, read_palette, render
from pngio import write_png

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SRC = os.path.join(ROOT, "assets", "pictures", "enemies")

SIZES = {
    1: (150, 144), 2: (165, 103), 3: (100, 101), 4: (200, 207), 5: (150, 67),
    6: (120, 234), 7: (230, 209), 8: (250, 250), 9: (250, 176), 10: (100, 165),
    11: (180, 210), 12: (182, 245), 13: (120, 268), 14: (215, 275), 15: (200, 267),
    16: (255, 245), 17: (279, 270), 18: (190, 270), 19: (205, 278), 20: (255, 245),
    21: (160, 264), 22: (300, 284), 23: (205, 278), 24: (190, 270), 25: (160, 264),
    26: (300, 284),
}

# Stronger enemies that share the outline (and so the mask) of another.
SHARED_OUTLINE = {23: 19, 24: 18, 25: 21, 26: 22}


def draw(n):
    """Render enemy n; returns hardened RGBA bytes."""
    w, h = SIZES[n]
    pal, svg_name = read_palette(os.path.join(SRC, "en%02d.pal" % n))
    svg_name = svg_name or "en%02d" % n
    if n in SHARED_OUTLINE and svg_name != "en%02d" % SHARED_OUTLINE[n]:
        raise ValueError(f"en{n:02d}.pal must use the drawing en{SHARED_OUTLINE[n]:02d}")
    with open(os.path.join(SRC, svg_name + ".svg"), encoding="utf-8") as f:
        text = f.read()
    text = apply_palette(expand_cel(text), pal, f"en{n:02d}")
    return harden(render(text, w, h), pal["ol"]), pal["ol"]


def build(gfx_dir):
    os.makedirs(gfx_dir, exist_ok=True)
    done = {}
    for n in sorted(SIZES):
        w, h = SIZES[n]
        rgba, ol = draw(n)
        base = SHARED_OUTLINE.get(n)
        if base is not None:
            # Same geometry renders the same alpha; copying it makes that exact.
            rgba = harden(rgba, ol, mask=done[base])
        done[n] = rgba
        write_png(os.path.join(gfx_dir, "en%02d.png" % n), w, h, bytes(rgba))


if __name__ == "__main__":
    import sys
    build(sys.argv[1] if len(sys.argv) > 1 else "/tmp/enemies/gfx")
