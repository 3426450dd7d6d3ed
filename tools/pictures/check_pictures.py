"""Checks every picture of the game in <DATA_DIR>/gfx.

Fails (exit 1) when a picture is missing or has the wrong size, when a
picture has soft alpha (the engine cuts masks at 128, so only 0 and 255 are
allowed), when a picture that is copied plainly is not fully opaque or one
drawn through its mask has no transparent pixel, when a
field sprite cell or an enemy picture is fully transparent, or when the
strong enemies 23-26 do not share the outline of the enemies they recolour.

Usage: python3 tools/pictures/check_pictures.py <DATA_DIR>
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngio import read_png  # noqa: E402

PL_SIZES = {0: (32, 32), 1: (32, 128), 2: (32, 128), 3: (32, 128), 4: (32, 128),
            5: (32, 160), 6: (32, 128), 7: (32, 64), 8: (160, 160), 9: (32, 192),
            10: (32, 64), 11: (32, 32), 12: (32, 32), 13: (32, 128), 14: (32, 128),
            15: (32, 32), 16: (32, 32), 17: (32, 128), 18: (64, 64), 19: (32, 32),
            20: (128, 128), 21: (96, 128), 22: (128, 32), 23: (32, 128), 24: (32, 128),
            25: (32, 128), 26: (32, 128), 27: (32, 128)}

EN_SIZES = {1: (150, 144), 2: (165, 103), 3: (100, 101), 4: (200, 207), 5: (150, 67),
            6: (120, 234), 7: (230, 209), 8: (250, 250), 9: (250, 176), 10: (100, 165),
            11: (180, 210), 12: (182, 245), 13: (120, 268), 14: (215, 275), 15: (200, 267),
            16: (255, 245), 17: (279, 270), 18: (190, 270), 19: (205, 278), 20: (255, 245),
            21: (160, 264), 22: (300, 284), 23: (205, 278), 24: (190, 270), 25: (160, 264),
            26: (300, 284)}

TOKU_SIZES = {0: (107, 121), 1: (107, 121), 2: (180, 265), 3: (180, 265), 4: (180, 265),
              5: (132, 206), 6: (132, 206), 7: (150, 100), 8: (150, 100), 9: (100, 150),
              10: (100, 150), 11: (100, 100), 12: (100, 100), 13: (100, 100), 14: (100, 100),
              15: (400, 100), 16: (400, 100), 17: (100, 100), 18: (70, 70), 19: (100, 100),
              20: (100, 100), 21: (90, 30), 22: (32, 32), 23: (100, 100), 24: (100, 100),
              25: (288, 288), 26: (288, 288), 27: (100, 100), 28: (320, 32), 29: (128, 32)}

HAI_SIZES = {0: (288, 288), 1: (288, 300), 2: (288, 300), 3: (288, 300), 4: (288, 300),
             5: (333, 300), 8: (512, 177)}

HAIK_SIZES = {1: (288, 288), 2: (288, 288), 3: (288, 500), 4: (288, 288), 5: (288, 290),
              6: (288, 288)}

# The strong enemies take their masks from these at start-up.
RECOLOURS = {23: 19, 24: 18, 25: 21, 26: 22}


def picture_table():
    """Every picture of the game: list of (set, index or None, file, w, h, kind).

    kind: "opaque" for pictures copied plainly, "sprite" for PL sheets,
    "enemy" for EN pictures, "masked" for other pictures with transparency,
    "any" where transparency is neither required nor forbidden.
    """
    t = [("PART", None, "part.png", 608, 320, "any")]
    t += [("PL", i, "pl%02d.png" % i, w, h, "sprite") for i, (w, h) in PL_SIZES.items()]
    t += [("EN", i, "en%02d.png" % i, w, h, "enemy") for i, (w, h) in EN_SIZES.items()]
    t += [("TOKU", i, "toku%02d.png" % i, w, h, "opaque" if i in (25, 26) else "masked")
          for i, (w, h) in TOKU_SIZES.items()]
    t += [("HAI", i, "hai%d.png" % i, w, h, "opaque") for i, (w, h) in HAI_SIZES.items()]
    t += [("HAIK", i, "haik%d.png" % i, w, h, "opaque") for i, (w, h) in HAIK_SIZES.items()]
    t += [("LOGOO", None, "logoo.png", 310, 65, "opaque"),
          ("STWI", None, "stwi.png", 161, 97, "opaque"),
          ("MENUW", None, "menuw.png", 160, 185, "opaque"),
          ("MESW", None, "mesw.png", 457, 75, "opaque"),
          ("AMAP", None, "amap.png", 100, 45, "opaque")]
    return t


def find_picture(data_dir, name):
    """Pictures live in <data>/gfx; the encounter map may also sit in <data>."""
    for p in (os.path.join(data_dir, "gfx", name), os.path.join(data_dir, name)):
        if os.path.isfile(p):
            return p
    return None


def alpha_plane(w, h, rgba, x0=0, y0=0, cw=None, ch=None):
    cw = w if cw is None else cw
    ch = h if ch is None else ch
    return b"".join(bytes(rgba[((y0 + y) * w + x0) * 4 + 3:((y0 + y) * w + x0 + cw) * 4:4])
                    for y in range(ch))


def label(set_name, idx):
    return set_name if idx is None else "%s %d" % (set_name, idx)


def check(data_dir):
    """Return a list of problem descriptions (empty when everything is right)."""
    problems = []
    alphas = {}
    for set_name, idx, fname, w, h, kind in picture_table():
        name = label(set_name, idx)
        path = find_picture(data_dir, fname)
        if path is None:
            problems.append("%s: %s is missing" % (name, fname))
            continue
        try:
            pw, ph, rgba = read_png(path)
        except ValueError as e:
            problems.append("%s: %s cannot be read (%s)" % (name, fname, e))
            continue
        if (pw, ph) != (w, h):
            problems.append("%s: %s is %dx%d, must be %dx%d" % (name, fname, pw, ph, w, h))
            continue
        a = alpha_plane(w, h, rgba)
        soft = len(a) - a.count(0) - a.count(255)
        if soft:
            problems.append("%s: %s has %d pixels of soft alpha (only 0 or 255 allowed)"
                            % (name, fname, soft))
        if kind == "opaque" and a.count(255) != len(a):
            problems.append("%s: %s must be fully opaque (%d transparent pixels)"
                            % (name, fname, len(a) - a.count(255)))
        # These are drawn through their masks: without a transparent pixel
        # the picture would cover its whole box.
        if kind in ("enemy", "masked", "sprite") and min(a) >= 128:
            problems.append("%s: %s has no transparent pixels" % (name, fname))
        if kind == "enemy":
            alphas[idx] = a
            if max(a) < 128:
                problems.append("%s: %s is fully transparent" % (name, fname))
        if kind == "sprite":
            cell = 64 if idx == 18 else 32
            for cy in range(0, h, cell):
                for cx in range(0, w, cell):
                    ca = alpha_plane(w, h, rgba, cx, cy, cell, cell)
                    if max(ca) < 128:
                        problems.append("%s: %s cell (column %d, row %d) is fully transparent"
                                        % (name, fname, cx // cell, cy // cell))
    for strong, base in RECOLOURS.items():
        if strong in alphas and base in alphas:
            ma = bytes(v >= 128 for v in alphas[strong])
            mb = bytes(v >= 128 for v in alphas[base])
            if ma != mb:
                diff = sum(1 for p, q in zip(ma, mb) if p != q)
                problems.append("EN %d: outline differs from EN %d in %d pixels "
                                "(its mask is taken from EN %d)" % (strong, base, diff, base))
    return problems


def main(argv):
    if len(argv) != 2:
        print("usage: check_pictures.py <DATA_DIR>", file=sys.stderr)
        return 2
    if not os.path.isdir(argv[1]):
        print("check_pictures: %s is not a folder" % argv[1], file=sys.stderr)
        return 1
    problems = check(argv[1])
    if problems:
        print("check_pictures: %d problem(s) in %s:" % (len(problems), argv[1]), file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 1
    print("check_pictures: all %d pictures present and well-formed" % len(picture_table()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
