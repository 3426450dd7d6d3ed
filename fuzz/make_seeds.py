#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, made from the game's built data folder:
real maps and small pictures copied as they are, save slots and settings
files written in the game's layout from typical game states."""
import os
import shutil
import struct
import sys


def slot(name_sjis, flags=None, block=None, techniques=(), items=()):
    flags = flags or {}
    block = block or {}
    out = bytearray()
    out += struct.pack('<251h', *[flags.get(i, 0) for i in range(251)])
    ids = list(items) + [0] * (51 - len(items))
    out += struct.pack('<51h', *ids)
    counts = [0] * 51
    for i in items:
        counts[i] += 1
    out += struct.pack('<51h', *counts)
    out += struct.pack('<H', len(name_sjis)) + name_sjis
    out += struct.pack('<51h', *[block.get(i, 0) for i in range(51)])
    t = list(techniques) + [0] * (16 - len(techniques))
    out += struct.pack('<16h', *t)
    return bytes(out)


def varint(v):
    out = bytearray()
    while v >= 0x80:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    out.append(v)
    return bytes(out)


def recording(events, end_pump, end_ms, slots=None, settings=(0, 0, 2, 1, 0, 0), seed=1, debug=0,
              start_map=-1, start_flags=b'', fmt=2, language=b'ja'):
    """A recording in the game's layout: header, inputs (kind, pumps since
    the last, code) and the end mark. Format 1 has no language."""
    version = b'ZORVANE Ver1.1 (Linux)'
    out = bytearray(b'ZVREPLAY') + struct.pack('<HB', fmt, len(version)) + version
    if fmt >= 2:
        out += bytes([len(language)]) + language
    out += struct.pack('<I6hBhH', seed, *settings, debug, start_map, len(start_flags)) + start_flags
    slots = slots or {}
    for n in range(9):
        b = slots.get(n)
        out += struct.pack('<I', 0xFFFFFFFF) if b is None else struct.pack('<I', len(b)) + b
    last = 0
    for pump, kind, code in events:
        out += bytes([kind]) + varint(pump - last) + (b'' if kind == 4 else bytes([code]))
        last = pump
    out += b'\x00' + varint(end_pump - last) + struct.pack('<I', end_ms)
    return bytes(out)


def main():
    data, out = sys.argv[1], sys.argv[2]
    for target in ('slot', 'settings', 'settings_ini', 'map', 'picture', 'recording'):
        os.makedirs(os.path.join(out, target), exist_ok=True)

    def put(target, name, b):
        with open(os.path.join(out, target, name), 'wb') as f:
            f.write(b)

    hero = 'ルイディア'.encode('cp932')
    start = {0: 1, 1: 1, 2: 30, 3: 30, 4: 10, 5: 10, 6: 8, 7: 6, 8: 5, 9: 20, 12: 100,
             13: 1, 14: 128, 15: 160, 16: 21, 17: 26, 24: 17, 25: 17, 26: 25, 27: 35}
    put('slot', 'new_game.zv1', slot(hero, block=start))
    late = dict(start)
    late.update({1: 42, 2: 512, 3: 512, 4: 200, 5: 250, 10: 12, 11: 30, 12: 9999, 13: 12, 18: 7,
                 21: 9, 23: 9, 28: 1})
    put('slot', 'late_game.zv1', slot(hero, flags={16: 1, 28: 2, 29: 1, 31: 1},
                                      block=late, techniques=range(9), items=(1, 2, 3, 5, 8, 13, 21)))
    put('slot', 'princess.zv1', slot('ミナ'.encode('cp932'), flags={0: -1, 25: 1, 26: 1, 27: 1, 35: 1},
                                     block=start))
    put('slot', 'short_name.zv1', slot(b'A', block=start))
    put('slot', 'truncated.zv1', slot(hero, block=start)[:700])

    put('settings', 'default.dat', struct.pack('<6h', 0, 0, 2, 1, 0, 0))
    put('settings', 'quiet_fast.dat', struct.pack('<6h', 1, 1, 4, 0, 0, 0))
    put('settings', 'short.dat', struct.pack('<5h', 0, 0, 2, 1, 0))
    put('settings_ini', 'all.ini', b'# ZORVANE settings\nmusic_volume=50\neffects_volume=100\n'
        b'fast_forward=toggle\nfast_forward_speed=8\nscale=2\nfullscreen=0\n')
    put('settings_ini', 'damaged.ini', b'music_volume=55\r\n effects_volume = 30\nbogus\nfast_forward=fast\n')

    # Keys: 37-40 arrows, 88 X, 90 Z, 9 Tab, 27 Escape, 113 F2; menu commands 0-21.
    put('recording', 'empty_run.zvr', recording([], 500, 10500))
    put('recording', 'format1_keys.zvr', recording([(300, 1, 90), (302, 2, 90)], 400, 8000, fmt=1))
    put('recording', 'title_keys.zvr',
        recording([(300, 1, 90), (302, 2, 90), (900, 1, 40), (930, 2, 40), (1000, 3, 4), (1400, 1, 27)],
                  1400, 30000, settings=(1, 0, 0, 1, 0, 0), seed=20240, debug=1))
    put('recording', 'with_slot.zvr',
        recording([(50, 1, 39), (450, 2, 39), (451, 4, 0)], 451, 9000,
                  slots={0: slot(hero, block=start)}, start_map=2, start_flags=b'16=2,31=1',
                  language=b'en_GB'))

    for name in sorted(os.listdir(data)):
        if name.endswith('.map'):
            shutil.copy(os.path.join(data, name), os.path.join(out, 'map', name))

    # Small pictures keep the picture target fast (it decodes at most 128 x 128
    # pixels); they still cover the colour types and forms the game uses.
    gfx = os.path.join(data, 'gfx')
    for name in sorted(os.listdir(gfx)):
        if not name.endswith('.png'):
            continue
        with open(os.path.join(gfx, name), 'rb') as f:
            head = f.read(24)
        w, h = struct.unpack('>II', head[16:24])
        if w * h <= 128 * 128:
            shutil.copy(os.path.join(gfx, name), os.path.join(out, 'picture', name))

if __name__ == '__main__':
    main()
