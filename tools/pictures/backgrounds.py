"""Backgrounds: battle backgrounds HAI 0-5, the title picture HAI 8, the
field backgrounds HAIK 1-6 and the maker logo LOGOO.

Each picture is one SVG in assets/pictures/backgrounds/, rendered at its
exact size and flattened to a fully opaque picture (all are copied plainly).
"""
from effects_render import build_set

PICTURES = [
    ("hai0", 288, 288),   # grass field
    ("hai1", 288, 300),   # cave
    ("hai2", 288, 300),   # tall grass at the forest's edge
    ("hai3", 288, 300),   # hall of the dark castle
    ("hai4", 288, 300),   # underground ruins
    ("hai5", 333, 300),   # arena of the last battle
    ("hai8", 512, 177),   # title picture
    ("haik1", 288, 288),  # sea around the castle and villages, by day
    ("haik2", 288, 288),  # darkness of the ruins
    ("haik3", 288, 500),  # stormy sky around the dark castle
    ("haik4", 288, 288),  # the same sea at night
    ("haik5", 288, 290),  # sky over the dark castle, cleared after the last battle
    ("haik6", 288, 288),  # forest canopy
    ("logoo", 310, 65),   # maker logo
]


def table(names=None):
    return [(n + ".png", n + ".svg", w, h, "opaque")
            for n, w, h in PICTURES if names is None or n in names]


def build(gfx_dir, names=None):
    build_set(gfx_dir, "backgrounds", table(names))
