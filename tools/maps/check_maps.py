#!/usr/bin/env python3
"""Checks the compiled maps against the coordinates the game relies on.

    python3 tools/maps/check_maps.py <DATA_DIR>

Loads every map file from DATA_DIR, checks sizes and tile values, exits,
chests, people, entry and scene cells, warp cells, the ice path, the forest,
and walks every map from its entry points to make sure each exit, person and
chest the story needs can be reached. Exits non-zero with a list of faults.
"""
import os
import sys
from collections import deque

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import world_facts as W  # noqa: E402

SIZE = 256
FAULTS = []


def fault(msg):
    FAULTS.append(msg)


def load(data_dir):
    maps = {}
    for name in sorted(set(W.FILE_OF_MAP.values())):
        path = os.path.join(data_dir, name)
        try:
            with open(path, 'rb') as f:
                data = f.read()
        except OSError as e:
            fault('%s: cannot read (%s)' % (name, e))
            continue
        if len(data) != SIZE * SIZE:
            fault('%s: %d bytes, expected 65536' % (name, len(data)))
            continue
        maps[name] = data
    return maps


def tile(maps, mapno, c):
    x, y = c
    return maps[W.FILE_OF_MAP[mapno]][(y & 255) * SIZE + (x & 255)]


def walkable(t):
    return t < 90


def is_exit(t):
    return 70 <= t <= 89


def people_of(mapno, sets):
    return [(o, (x, y)) for (m, o, x, y, s) in W.PEOPLE if m == mapno and s in sets]


def inner_exits(mapno):
    table = {}
    for cells, dest in W.INNER_EXITS.get(mapno, []):
        for c in cells:
            table.setdefault(c, dest)
    return table


def walk(maps, mapno, start, people, guardians=()):
    """Flood fill from start with the field step's rules.

    people: {cell: object}; guardians: objects removed once the hero reaches them.
    Returns (cells reached, exits stepped on, objects talked to, chests bumped)."""
    data = bytearray(maps[W.FILE_OF_MAP[mapno]])
    table = inner_exits(mapno)
    leaves = mapno in (2, 3, 4, 5, 6, 7, 8, 10, 11)   # unlisted exits leave the map
    beaten = set()
    changed = True
    while changed:
        changed = False
        seen = set()
        exits, talked, chests = set(), set(), set()
        q = deque([(start, 0)])
        seen.add((start, 0))
        while q:
            (x, y), p = q.popleft()
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                n = (x + dx, y + dy)
                if not (0 <= n[0] < SIZE and 0 <= n[1] < SIZE):
                    fault('map %d: walking off the grid at %s' % (mapno, n))
                    continue
                t = data[n[1] * SIZE + n[0]]
                o = people.get(n)
                if o is not None and o not in beaten:
                    talked.add(o)
                    if o in guardians:
                        beaten.add(o)
                        changed = True
                    continue
                if t in (90, 91):
                    chests.add(n)
                    continue
                if t in (92, 93):
                    t = t - 4
                np = p
                if is_exit(t):
                    exits.add(n)
                    dest = table.get(n, None if leaves or n in table else n)
                    if n in table:
                        dest = table[n]
                    if not isinstance(dest, tuple):
                        continue
                    nxt = dest
                    np = 0
                elif 50 <= t <= 53 and mapno == 12:
                    if n in W.WARPS:
                        nxt = W.WARPS[n]
                    elif n in W.R_VIEW_CELLS:
                        nxt = W.WARP_OTHER_IN_R
                    else:
                        nxt = W.WARP_OTHER
                elif walkable(t):
                    nxt = n
                    if mapno in (10, 11):
                        if t == 41:
                            np = 1
                        if dy == -1 and n[1] == 5 and n[0] <= 26:
                            nxt = (n[0] + (9 if np == 0 else 0), 31)
                            np = 0
                else:
                    continue
                if (nxt, np) not in seen:
                    seen.add((nxt, np))
                    q.append((nxt, np))
        # lasting changes the story makes while the hero walks
        if mapno == 9 and W.ICE_ROD_CELL in {c for c, _ in seen}:
            for c in W.ICE_PATH:
                if data[c[1] * SIZE + c[0]] != 48:
                    data[c[1] * SIZE + c[0]] = 48
                    changed = True
        if mapno == 12 and 2 in beaten:
            for cells, dest in W.LATE_EXITS[12]:
                for c in cells:
                    if data[c[1] * SIZE + c[0]] != 84:
                        data[c[1] * SIZE + c[0]] = 84
                        table[c] = dest
                        changed = True
    return {c for c, _ in seen}, exits, talked | beaten, chests


def check_values(maps):
    for name, data in maps.items():
        vals = set(data)
        bad = sorted(v for v in vals if v > 189 and v != 99)
        if bad:
            fault('%s: tile values outside the tile sheet: %s' % (name, bad))
        for v in (184, 185, 186, 187):
            if v in vals:
                fault('%s: the ice animation tile %d is placed in the map' % (name, v))
        if name != 'field.map':
            for v in (73, 74, 78, 79, 83):
                if v in vals:
                    fault('%s: tile %d would load another map from inside this one' % (name, v))
        if name != 'siro2.map' and vals & {50, 51, 52, 53}:
            fault('%s: warp cells exist only in the villain\'s castle' % name)


def check_cells(maps):
    for mapno, label, c in W.ENTRIES:
        if not walkable(tile(maps, mapno, c)):
            fault('map %d: entry %s at %s is not walkable (tile %d)' % (mapno, label, c, tile(maps, mapno, c)))
    for mapno, label, c in W.SCENE_CELLS:
        if not walkable(tile(maps, mapno, c)):
            fault('map %d: scene cell %s at %s is not walkable (tile %d)' % (mapno, label, c, tile(maps, mapno, c)))
    for mapno, groups in W.INNER_EXITS.items():
        for cells, dest in groups:
            for c in cells:
                t = tile(maps, mapno, c)
                if not is_exit(t):
                    fault('map %d: exit cell %s holds tile %d, not an exit' % (mapno, c, t))
                late = [d for cs, _ in W.LATE_EXITS.get(mapno, []) for d in cs]
                if (isinstance(dest, tuple) and dest not in late and not walkable(tile(maps, mapno, dest))
                        and not is_exit(tile(maps, mapno, dest))):
                    fault('map %d: exit %s lands on %s, which is blocked' % (mapno, c, dest))
    for mapno, c in W.TOWN_DOORS_CLOSABLE.items():
        if tile(maps, mapno, c) != 88:
            fault('map %d: the door at %s should be an open door (88) that the story closes' % (mapno, c))
    for c, v, target in W.FIELD_EXITS:
        t = tile(maps, 0, c)
        if v is not None and t != v:
            fault('overworld %s: tile %d, expected %d (loads map %d)' % (c, t, v, target))
        if v is None and (not is_exit(t) or t in (73, 74, 78, 79, 83, 88, 89)):
            fault('overworld %s: tile %d is not a plain exit tile for map %d' % (c, t, target))
    field = maps['field.map']
    for y in range(SIZE):
        for x in range(SIZE):
            if field[y * SIZE + x] == 73 and (x, y) not in W.TILE73_CELLS:
                fault('overworld (%d, %d): tile 73 only loads a map at the three town cells' % (x, y))
    for prev, c in W.FIELD_ARRIVALS.items():
        if not walkable(tile(maps, 0, c)):
            fault('overworld arrival from map %d at %s is not walkable' % (prev, c))
    for v, target in W.TILE_LOADS.items():
        near = [p for p, m in W.FIELD_ARRIVALS.items() if m == p or True]
        a = W.FIELD_ARRIVALS[target if target != 10 else 10]
        around = [(a[0] + dx, a[1] + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
        if not any(tile(maps, 0, c) == v for c in around):
            fault('overworld: no tile %d (to map %d) beside its arrival cell %s' % (v, target, a))
    for mapno, x, y in W.CHESTS:
        if tile(maps, mapno, (x, y)) != 90:
            fault('map %d: chest cell (%d, %d) holds tile %d, not 90' % (mapno, x, y, tile(maps, mapno, (x, y))))
    for name, n in W.CHEST_COUNT.items():
        count = maps[name].count(90)
        if count != n:
            fault('%s: %d chests, the world has %d there' % (name, count, n))
    for (m, o, x, y, s) in W.PEOPLE:
        if not (0 <= x <= 100 and 0 <= y <= 100):
            fault('map %d: person %d at (%d, %d) outside the people area' % (m, o, x, y))
    for m, o in W.COUNTER_PEOPLE:
        (x, y), = [(px, py) for (pm, po, px, py, s) in W.PEOPLE if pm == m and po == o]
        if tile(maps, m, (x, y)) not in (138, 139):
            fault('map %d: shopkeeper %d at (%d, %d) is not on a counter' % (m, o, x, y))
    # ruins: the rod spot and the gap it bridges
    if not walkable(tile(maps, 9, W.ICE_ROD_CELL)):
        fault('ruins: the ice rod spot %s is not walkable' % (W.ICE_ROD_CELL,))
    for c in W.ICE_PATH:
        if tile(maps, 9, c) < 90:
            fault('ruins: %s should be part of the gap before the ice path forms' % (c,))
    # forest
    for c in W.FOREST_CORNERS:
        if not walkable(tile(maps, 10, c)):
            fault('forest: corner cell %s is not walkable' % (c,))
    # villain's castle
    for c, dest in W.WARPS.items():
        if not 50 <= tile(maps, 12, c) <= 53:
            fault('villain\'s castle: warp cell %s holds tile %d' % (c, tile(maps, 12, c)))
    if tile(maps, 12, (4, 47)) < 94 or is_exit(tile(maps, 12, (4, 47))):
        fault('villain\'s castle: (4, 47) must stay a wall until the duel opens it')
    if not is_exit(tile(maps, 12, W.SCENE_TILE_58)):
        fault('villain\'s castle: %s should be the stairs the final scene covers with 58' % (W.SCENE_TILE_58,))
    for c in W.LOOP_CELLS:
        if not walkable(tile(maps, 12, c)):
            fault('villain\'s castle: loop corridor cell %s is not walkable' % (c,))
    for c in W.GATE_CELLS:
        if not is_exit(tile(maps, 1, c)):
            fault('castle: gate cell %s is not an exit' % (c,))
    # the quiz's true answers
    siro = maps['siro.map']
    if 40 not in siro:
        fault('castle: no magic circle')
    if 115 not in siro:
        fault('castle: no pond')
    if 163 not in maps['siro2.map']:
        fault('villain\'s castle: no pond')
    beds = sum(1 for y in range(0, 18) for x in range(17, 36) if siro[y * SIZE + x] == 111)
    if beds in (6, 10):
        fault('castle: the first floor has %d beds; the quiz says it is neither 6 nor 10' % beds)
    if not (W.FIELD_ARRIVALS[1][0] < 67 < 73):
        fault('overworld: the town of map 3 must lie east of the castle and west of the village of map 4')


def check_reach(maps):
    def need(mapno, start, sets, guardians=(), label='', want_exits=True, want_people=True, want_chests=True):
        people = dict((c, o) for o, c in people_of(mapno, sets))
        cells, exits, talked, chests = walk(maps, mapno, start, people, guardians)
        where = 'map %d from %s%s' % (mapno, start, label)
        if want_exits:
            for cells_, dest in W.INNER_EXITS.get(mapno, []):
                if not any(c in exits for c in cells_):
                    fault('%s: cannot reach the exit %s' % (where, cells_[0]))
        if want_people:
            for o, c in people_of(mapno, sets):
                if o not in talked and (mapno, o) not in W.UNREACHED_PEOPLE:
                    fault('%s: cannot reach person %d at %s' % (where, o, c))
        if want_chests:
            for m, x, y in W.CHESTS:
                if m == mapno and (x, y) not in chests:
                    fault('%s: cannot reach the chest at (%d, %d)' % (where, x, y))
        return cells, exits
    entry = {(m, l): c for m, l, c in W.ENTRIES}
    for sets in (('early', 'both'), ('late', 'both')):
        need(1, entry[(1, 'default')], sets, label=' (%s)' % sets[0])
    for m in (2, 3, 4, 5):
        start = entry[(m, 'default')]
        _, ex = need(m, start, ('all', 'hero'), want_exits=False)
        for cells_, dest in W.INNER_EXITS[m]:
            if not any(c in ex for c in cells_):
                fault('map %d: cannot reach the exit %s' % (m, cells_[0]))
        if not any(c not in inner_exits(m) for c in ex):
            fault('map %d: no way out of the town from its entry' % m)
    need(5, entry[(5, 'default')], ('all', 'princess'), label=' (princess)', want_exits=False)
    for m in (6, 7):
        start = entry[(m, 'default')]
        _, ex = need(6, start, ('all',), want_exits=False)
        for c in ((34, 36), (3, 1)):
            if c not in ex:
                fault('cave from %s: cannot reach the exit %s' % (start, c))
    need(8, entry[(8, 'default')], ())
    need(9, entry[(9, 'default')], ('guardian',), guardians=(1, 2, 3))
    for label in ('from the overworld', 'from the village'):
        _, ex = need(10, entry[(10, label)], ('all', 'hero'), label=' ' + label,
                     want_people=(label == 'from the overworld'))
        if not any(c not in inner_exits(10) for c in ex):
            fault('forest %s: no way back to the overworld' % label)
    need(12, entry[(12, 'default')], ('all', 'guardian'), guardians=(2, 4, 5, 6, 7))
    princess_start = W.cell((8, 53), (4, 3))
    _, ex = need(12, princess_start, ('all', 'guardian', 'princess'), guardians=(2, 4, 5, 6, 7),
                 label=' (the princess)', want_exits=False, want_chests=False, want_people=False)
    if not any(c in ex for c in [(7, 44), (8, 44), (9, 44)]):
        fault('villain\'s castle: the princess cannot find the way out from her cell')
    # overworld
    west = W.FIELD_ARRIVALS[1]
    cells, ex, _, _ = walk(maps, 0, west, {})
    if any(x > 42 for x, y in cells):
        fault('overworld: the east is reachable from the castle without the cave')
    for c in ((13, 4), (40, 4)):
        if c not in ex:
            fault('overworld from the castle: cannot reach %s' % (c,))
    east = W.FIELD_ARRIVALS[7]
    cells, ex, _, _ = walk(maps, 0, east, {})
    for c, v, target in W.FIELD_EXITS:
        if c[0] > 42 and c not in ex and ('field.map', c) not in W.UNREACHED_EXITS:
            fault('overworld from the cave\'s east mouth: cannot reach %s (map %d)' % (c, target))
    for v, target in W.TILE_LOADS.items():
        if target != 1 and not any(tile(maps, 0, c) == v for c in ex):
            fault('overworld east: no reachable tile %d (map %d)' % (v, target))
    for prev, c in W.FIELD_ARRIVALS.items():
        cells, ex, _, _ = walk(maps, 0, c, {})
        if not ex:
            fault('overworld arrival from map %d at %s leads nowhere' % (prev, c))
        if any(not (0 <= x <= 99 and 0 <= y <= 44) for x, y in cells):
            fault('overworld: walking from %s leaves the 100 x 45 area of the zone picture' % (c,))


def main():
    if len(sys.argv) != 2:
        print('usage: check_maps.py <DATA_DIR>', file=sys.stderr)
        return 2
    maps = load(sys.argv[1])
    if not FAULTS:
        check_values(maps)
        check_cells(maps)
        check_reach(maps)
    if FAULTS:
        print('check_maps: %d fault(s):' % len(FAULTS))
        for f in dict.fromkeys(FAULTS):
            print('  ' + f)
        return 1
    print('check_maps: all maps agree with the world facts')
    return 0


if __name__ == '__main__':
    sys.exit(main())
