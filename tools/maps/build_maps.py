#!/usr/bin/env python3
"""Compiles the map sources of assets/maps into the game's map files and the
encounter-zone picture.

    python3 tools/maps/build_maps.py --out <DATA_DIR>

writes <DATA_DIR>/field.map, siro.map, town.map, cave.map, cave2.map,
mori.map, siro2.map (256 x 256 bytes each, byte y * 256 + x) and
<DATA_DIR>/gfx/amap.png (100 x 45, one pixel per overworld cell).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pictures'))

import mapsrc  # noqa: E402
from pngio import write_png  # noqa: E402


def build(out_dir):
    catalogue = mapsrc.load_catalogue()
    os.makedirs(out_dir, exist_ok=True)
    for out_name, src_name in mapsrc.MAP_FILES.items():
        data = mapsrc.compile_source(os.path.join(mapsrc.MAP_DIR, src_name), catalogue)
        with open(os.path.join(out_dir, out_name), 'wb') as f:
            f.write(data)
    zones = mapsrc.read_zones()
    rgba = bytearray()
    for row in zones:
        for c in row:
            rgba += bytes(mapsrc.QB_COLOURS[c]) + b'\xff'
    gfx = os.path.join(out_dir, 'gfx')
    os.makedirs(gfx, exist_ok=True)
    write_png(os.path.join(gfx, 'amap.png'), 100, 45, bytes(rgba))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', required=True, help='data folder to write into')
    args = ap.parse_args()
    try:
        build(args.out)
    except mapsrc.SourceError as e:
        print('build_maps: %s' % e, file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
