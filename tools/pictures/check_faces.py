"""Checks that every character seen both on the field and in battle wears the
same colours in both: hair, skin of a beast, robe, armour, wings, eyes.

The field sprite of a character is a figure of assets/pictures/sprites/
cast.txt, its battle picture (also its bestiary page) an enemy drawing with
a palette assets/pictures/enemies/enNN.pal. For each character the table
below pairs a colour role of the figure with a palette colour of the enemy;
the two must be the same colour to the eye (CIELAB distance at most
MAX_DELTA_E). A character recoloured on one side only fails here.

Usage: python3 tools/pictures/check_faces.py [DATA_DIR]   (the sources are read; DATA_DIR is not needed)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from enemies_svg import read_palette as read_enemy_palette  # noqa: E402
from sprites import Cast  # noqa: E402
from sprites_lang import load_sources, resolve_roles  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SPRITES = os.path.join(ROOT, "assets", "pictures", "sprites")
ENEMIES = os.path.join(ROOT, "assets", "pictures", "enemies")

# Farther apart than this (CIE76) reads as another colour.
MAX_DELTA_E = 30.0

# who, field figure, field sheet, enemy, [(figure role, enemy colour, what)]
FACES = [
    ("バンブレーガ", "villain", 9, 21, [("H", "hair", "hair"), ("X", "horn", "horns"),
                                       ("A", "robe", "robe"), ("V", "cape_in", "cape")]),
    ("アーク", "ark", 21, 25, [("H", "hair", "hair"), ("A", "robe", "black robe"),
                              ("B", "trim", "trim"), ("I", "eye", "eyes")]),
    ("ライオネッド", "lioned", 10, 16, [("A", "fur", "fur"), ("H", "mane", "mane")]),
    ("ドラゴン", "dragon", 11, 15, [("A", "scale", "scales"), ("V", "membrane", "wings")]),
    ("ガードドア", "gatedoor", 12, 17, [("A", "wood", "wood")]),
    ("サキュバス", "succubus", 15, 18, [("H", "hair", "hair"), ("A", "dress", "dress")]),
    ("デスナイト", "deathknight", 16, 19, [("M", "armor", "armour"), ("U", "eye", "eyes")]),
    ("ドラゴネッド", "dragoned", 19, 20, [("A", "scale", "scales"), ("V", "membrane", "wings")]),
]


def _lab(rgb):
    """sRGB (0..255) to CIELAB (D65)."""
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(c) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def delta_e(a, b):
    la, lb = _lab(a), _lab(b)
    return sum((p - q) ** 2 for p, q in zip(la, lb)) ** 0.5


def _hex(text):
    v = int(text.lstrip("#"), 16)
    return (v >> 16) & 255, (v >> 8) & 255, v & 255


def face_problems(cast, sprite_palette, enemy_palettes, faces=FACES):
    problems = []
    for who, figure, sheet, enemy, pairs in faces:
        fig = cast.figures.get(figure)
        if fig is None:
            problems.append("%s: no figure %r in cast.txt" % (who, figure))
            continue
        if figure not in {cell[0] for cell in cast.sheets.get(sheet, (0, {}))[1].values()}:
            problems.append("%s: sheet %d does not show the figure %r" % (who, sheet, figure))
        colours = resolve_roles(fig.roles, sprite_palette)
        pal = enemy_palettes[enemy]
        for role, token, what in pairs:
            if role not in colours or token not in pal:
                problems.append("%s: %s: role %s of %r or colour %r of en%02d.pal is missing"
                                % (who, what, role, figure, token, enemy))
                continue
            field, battle = colours[role][0], _hex(pal[token])
            d = delta_e(field, battle)
            if d > MAX_DELTA_E:
                problems.append("%s: %s differ: field sprite %s #%02x%02x%02x, battle picture en%02d %s %s "
                                "(distance %.0f, at most %.0f)"
                                % (who, what, role, *field, enemy, token, pal[token], d, MAX_DELTA_E))
    return problems


def main(argv):
    sprite_palette, _ = load_sources(SPRITES)
    cast = Cast(os.path.join(SPRITES, "cast.txt"))
    enemies = {e: read_enemy_palette(os.path.join(ENEMIES, "en%02d.pal" % e))[0] for _, _, _, e, _ in FACES}
    problems = face_problems(cast, sprite_palette, enemies)
    if problems:
        for p in problems:
            print("check_faces: " + p, file=sys.stderr)
        print("check_faces: %d problem(s)" % len(problems), file=sys.stderr)
        return 1
    print("check_faces: %d characters look the same on the field and in battle" % len(FACES))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
