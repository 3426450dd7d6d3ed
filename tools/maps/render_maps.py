#!/usr/bin/env python3
"""Draws the compiled maps for a look by eye.

    python3 tools/maps/render_maps.py <DATA_DIR> [--out /tmp/maps_view] [--scale N]

Each map file becomes one PNG of its used area: with the real tiles when
<DATA_DIR>/gfx/part.png exists (scale 1 = 32 pixels a cell), otherwise with
flat colours by tile role (8 pixels a cell). People of the maps are marked
with a small square, chests and exits are outlined by their role colour.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'pictures'))
import mapsrc  # noqa: E402
import world_facts as W  # noqa: E402
from pngio import write_png, read_png  # noqa: E402

ROLE_COLOURS = {
    'ground': (120, 170, 90), 'rough': (70, 130, 60), 'circle': (80, 220, 255), 'marker': (255, 255, 255),
    'twisted': (220, 60, 220), 'walkway': (190, 240, 255), 'warp': (160, 80, 255), 'scene': (255, 160, 0),
    'cover': (150, 110, 70), 'exit': (255, 230, 0), 'door-open': (255, 200, 0), 'chest': (255, 120, 0),
    'door-closed': (200, 120, 0), 'counter': (160, 100, 40), 'ice': (200, 255, 255),
    'scenery': (60, 60, 70), 'transparent': (0, 0, 0),
}
# Tiles drawn in their own colour so the flat view reads like a map.
VALUE_COLOURS = {100: (30, 60, 160), 101: (60, 110, 200), 105: (50, 90, 210), 108: (60, 120, 220),
                 115: (60, 120, 220), 143: (30, 40, 90), 153: (10, 10, 20), 163: (70, 30, 90),
                 174: (40, 90, 120), 178: (90, 200, 255), 156: (40, 100, 140), 181: (40, 90, 100),
                 102: (120, 100, 80), 103: (200, 200, 210), 104: (20, 80, 30), 170: (20, 90, 30),
                 172: (15, 55, 40), 1: (200, 170, 110), 7: (190, 40, 40), 43: (150, 20, 30),
                 37: (110, 100, 120), 107: (50, 30, 60), 111: (240, 240, 255)}

# Used area of each file (columns, rows) for the picture.
AREAS = {'field.map': (100, 45), 'siro.map': (46, 47), 'town.map': (36, 47), 'cave.map': (36, 38),
         'cave2.map': (46, 47), 'mori.map': (62, 38), 'siro2.map': (46, 65)}


def render(data_dir, out_dir, scale):
    cat = mapsrc.load_catalogue()
    roles = mapsrc.roles_by_value(cat)
    part = None
    ppath = os.path.join(data_dir, 'gfx', 'part.png')
    if os.path.exists(ppath):
        part = read_png(ppath)
    os.makedirs(out_dir, exist_ok=True)
    people = {}
    for (m, o, x, y, s) in W.PEOPLE:
        people.setdefault(W.FILE_OF_MAP[m], set()).add((x, y))
    for name, (w, h) in AREAS.items():
        with open(os.path.join(data_dir, name), 'rb') as f:
            data = f.read()
        cs = 32 * scale if part else 8 * scale
        pw, ph = w * cs, h * cs
        img = bytearray(pw * ph * 4)
        for y in range(h):
            for x in range(w):
                t = data[y * 256 + x]
                for py in range(cs):
                    for px in range(cs):
                        if part and t != 99 and t < 190:
                            sx = (t // 10) * 32 + px * 32 // cs
                            sy = (t % 10) * 32 + py * 32 // cs
                            i = (sy * part[0] + sx) * 4
                            col = tuple(part[2][i:i + 3])
                        else:
                            col = VALUE_COLOURS.get(t, ROLE_COLOURS.get(roles.get(t, 'scenery'), (255, 0, 255)))
                            edge = px == 0 or py == 0
                            if edge and roles.get(t) in ('exit', 'door-open', 'chest', 'warp', 'door-closed'):
                                col = (0, 0, 0)
                        j = ((y * cs + py) * pw + x * cs + px) * 4
                        img[j:j + 4] = bytes(col) + b'\xff'
        for (x, y) in people.get(name, ()):
            if x < w and y < h:
                for py in range(cs // 4, 3 * cs // 4):
                    for px in range(cs // 4, 3 * cs // 4):
                        j = ((y * cs + py) * pw + x * cs + px) * 4
                        img[j:j + 4] = b'\xff\x20\x20\xff'
        write_png(os.path.join(out_dir, name.replace('.map', '.png')), pw, ph, bytes(img))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('data_dir')
    ap.add_argument('--out', default='/tmp/maps_view')
    ap.add_argument('--scale', type=int, default=1)
    a = ap.parse_args()
    render(a.data_dir, a.out, a.scale)
    print('pictures in %s' % a.out)


if __name__ == '__main__':
    main()
