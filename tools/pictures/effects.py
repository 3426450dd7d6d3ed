"""Battle and story effect pictures TOKU 0-29.

Every picture is its own SVG in assets/pictures/effects/ (tokuNN.svg),
rendered at its exact size. All but the two full-scene pictures 25 and 26
are cut to hard alpha, since the engine makes their masks from alpha.
"""
from effects_render import build_set

# index: (width, height); strips: 15/16 four 100x100 cells, 28 the digits
# 0-9 in 32x32 cells, 29 four 32x32 fire-ball cells.
SIZES = {0: (107, 121), 1: (107, 121), 2: (180, 265), 3: (180, 265), 4: (180, 265),
         5: (132, 206), 6: (132, 206), 7: (150, 100), 8: (150, 100), 9: (100, 150),
         10: (100, 150), 11: (100, 100), 12: (100, 100), 13: (100, 100), 14: (100, 100),
         15: (400, 100), 16: (400, 100), 17: (100, 100), 18: (70, 70), 19: (100, 100),
         20: (100, 100), 21: (90, 30), 22: (32, 32), 23: (100, 100), 24: (100, 100),
         25: (288, 288), 26: (288, 288), 27: (100, 100), 28: (320, 32), 29: (128, 32)}

# Drawn over the whole scene with a plain copy: no transparency.
FULL_SCENE = (25, 26)


def table(indices=None):
    return [("toku%02d.png" % i, "toku%02d.svg" % i, w, h,
             "opaque" if i in FULL_SCENE else "masked")
            for i, (w, h) in sorted(SIZES.items()) if indices is None or i in indices]


def build(gfx_dir, indices=None):
    build_set(gfx_dir, "effects", table(indices))
