"""Window frame pictures: status window, menu window and message window.

Each frame is an opaque picture: a dark blue ground in exactly the classic
PC palette's colour 1 (0, 0, 170) inside a light bevelled border with
rounded corners. Text and the menu cursor are printed straight onto the
ground, and the cursor is erased by printing it again in colour 1, so the
whole interior must stay that one flat colour.
"""
import os

from pngio import write_png

GROUND = (0, 0, 170)          # QB colour 1: the cursor erasure relies on it
OUTSIDE = (0, 0, 0)           # the main window's background, shows at the corners

# Border rings from the outside in. Kept thin (3 px): menu rows and message
# lines start at y = 0 and the cursor sits at x = 5.
RINGS = [
    (72, 72, 104),            # dark outline
    (255, 255, 255),          # bright bevel
    (168, 176, 216),          # soft inner grey-blue
]
# Top-left corner, mirrored into the other three: "." outside, digits are
# ring numbers, " " the ground. Gives the rounded look at 1x.
CORNER = [
    "..000",
    ".0111",
    "01222",
    "012  ",
    "012  ",
]

FRAMES = {
    "stwi.png": (161, 97),
    "menuw.png": (160, 185),
    "mesw.png": (457, 75),
}


def _ring(x, y, w, h):
    """Ring number of pixel (x, y): 0 outermost, -1 outside the corners,
    len(RINGS) or more for the ground."""
    dx = min(x, w - 1 - x)
    dy = min(y, h - 1 - y)
    n = len(CORNER)
    if dx < n and dy < n:
        ch = CORNER[dy][dx]
        if ch == ".":
            return -1
        if ch == " ":
            return len(RINGS)
        return int(ch)
    return min(dx, dy)


def frame_pixels(w, h):
    out = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            d = _ring(x, y, w, h)
            if d < 0:
                c = OUTSIDE
            elif d < len(RINGS):
                c = RINGS[d]
            else:
                c = GROUND
            o = (y * w + x) * 4
            out[o:o + 4] = bytes((c[0], c[1], c[2], 255))
    return out


def build(gfx_dir):
    for name, (w, h) in FRAMES.items():
        write_png(os.path.join(gfx_dir, name), w, h, frame_pixels(w, h))
