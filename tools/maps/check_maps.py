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
import exit_table as E  # noqa: E402

SIZE = 256
FAULTS = []
ROWS = E.read_rows()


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


def late_cells(mapno):
    return {c: t for c, t, _ in W.LATE_TILES.get(mapno, [])}


def walk(maps, mapno, start, people, guardians=(), rescued=True):
    """Flood fill from start with the field step's rules and the game's exit table.

    people: {cell: object}; guardians: objects removed once the hero reaches them.
    rescued: whether the way to the princess's cell leads into it (else the
    rescue scene takes over there). Returns (cells reached, exits stepped on,
    objects talked to, chests bumped)."""
    data = bytearray(maps[W.FILE_OF_MAP[mapno]])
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
                if (mapno == 12 and dy == -1 and n in W.LOOP_CELLS
                        and not all(g in beaten for g in W.LOOP_GUARDIANS)):
                    continue     # the corridor loops until both its guardians fall
                np = p
                if is_exit(t):
                    exits.add(n)
                    row = E.find(ROWS, mapno, n)
                    if row is None:
                        nxt = n      # an exit without a row: the hero just stands there
                    elif row.loads() is not None:
                        continue     # leaves the map
                    elif row.kind == 'Rescue' and not rescued:
                        continue     # the rescue scene takes over
                    else:
                        nxt = row.destination()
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
        for c, tile_, guardian in W.LATE_TILES.get(mapno, []):
            if guardian in beaten and data[c[1] * SIZE + c[0]] != tile_:
                data[c[1] * SIZE + c[0]] = tile_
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


def maps_of_row(row):
    return {6: [6, 7], 10: [10, 11]}.get(row.map, [row.map])


def map_cells(maps, mapno):
    """Every exit cell of the part of a map file a map uses."""
    data = maps[W.FILE_OF_MAP[mapno]]
    return [(x, y) for y in range(101) for x in range(101) if is_exit(data[y * SIZE + x])]


def check_rows(maps):
    """Every row of the game's exit table fires: its cells hold exit tiles (or
    are made exits by the story), it is not hidden behind earlier rows, and a
    move inside the map lands on open ground."""
    for row in ROWS:
        for mapno in maps_of_row(row):
            late = late_cells(mapno)
            cells = row.cells()
            if cells is None:
                # a catch-all row: some exit of the map must be left to it
                if not any(E.find(ROWS, mapno, c) is row for c in map_cells(maps, mapno)):
                    fault('%s: no exit cell of map %d is left to this row' % (row, mapno))
                continue
            for c in cells:
                t = tile(maps, mapno, c)
                if not is_exit(t) and not is_exit(late.get(c, 0)):
                    fault('%s: cell %s holds tile %d, not an exit, so the row never fires' % (row, c, t))
                if E.find(ROWS, mapno, c) is not row:
                    fault('%s: cell %s is taken by an earlier row' % (row, c))
            d = row.destination()
            if d is not None:
                t = tile(maps, mapno, d)
                if not walkable(t) and not is_exit(late.get(d, 0)):
                    fault('%s: lands on %s, which holds blocking tile %d' % (row, d, t))


def is_cover(t):
    return 60 <= t <= 69


def check_dead_exits(maps):
    """The other way round: on the maps where an exit without a row does
    nothing (the overworld, the castle, the ruins, the villain's castle), every
    exit cell must belong to a row (or, on the overworld, load its map by its
    tile), or the player steps on stairs that lead nowhere."""
    field_cells = {c for c, v, target in W.FIELD_EXITS}
    for mapno in (0, 1, 9, 12):
        for c in map_cells(maps, mapno):
            t = tile(maps, mapno, c)
            if E.find(ROWS, mapno, c) is not None:
                continue
            if mapno == 0 and (c in field_cells or t in W.TILE_LOADS or (t == 73 and c in W.TILE73_CELLS)):
                continue
            fault('map %d: exit tile %d at %s belongs to no row of the exit table: it leads nowhere' % (mapno, t, c))


def check_covers(maps):
    """The hero goes under a covering cell only by stepping onto it: a place
    where the game puts him without a step (an entry, a scene, the end of an
    exit or a warp) must not be one, or he would stand drawn over the roof.
    Nobody stands under one either."""
    spots = [(m, 'entry ' + l, c) for m, l, c in W.ENTRIES]
    spots += [(m, 'scene cell ' + l, c) for m, l, c in W.SCENE_CELLS]
    spots += [(0, 'arrival from map %d' % m, c) for m, c in W.FIELD_ARRIVALS.items()]
    spots += [(12, 'warp landing', c) for c in list(W.WARPS.values()) + [W.WARP_OTHER, W.WARP_OTHER_IN_R]]
    for row in ROWS:
        if row.destination() is not None:
            for m in maps_of_row(row):
                spots.append((m, 'landing of %s' % row, row.destination()))
    for m, what, c in spots:
        t = tile(maps, m, c)
        if is_cover(t):
            fault('map %d: %s at %s is covering tile %d: the hero would stand drawn over it' % (m, what, c, t))
    for (m, o, x, y, sets) in W.PEOPLE:
        t = tile(maps, m, (x, y))
        if is_cover(t):
            fault('map %d: person %d stands under covering tile %d at (%d, %d)' % (m, o, t, x, y))


def check_cells(maps):
    for mapno, label, c in W.ENTRIES:
        if not walkable(tile(maps, mapno, c)):
            fault('map %d: entry %s at %s is not walkable (tile %d)' % (mapno, label, c, tile(maps, mapno, c)))
    for mapno, label, c in W.SCENE_CELLS:
        if not walkable(tile(maps, mapno, c)):
            fault('map %d: scene cell %s at %s is not walkable (tile %d)' % (mapno, label, c, tile(maps, mapno, c)))
    check_rows(maps)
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


def row_reached(row, mapno, cells, exits):
    if row.cells() is None:
        return any(E.find(ROWS, mapno, c) is row for c in exits)
    return any(c in exits or c in cells for c in row.cells())


ALL_PEOPLE = ('all', 'both', 'early', 'late', 'rescued', 'cleared', 'hero', 'guardian')
GUARDIANS = {9: (1, 2, 3), 12: (2, 4, 5, 6, 7)}


def entry_cell(target, previous):
    """Where LoadMap puts the hero on map `target` coming from map `previous`."""
    if target == 0:
        return W.FIELD_ARRIVALS.get(previous)
    entry = {(m, l): c for m, l, c in W.ENTRIES}
    if target in (10, 11):
        return entry[(10, 'from the village' if previous == 5 else 'from the overworld')]
    return entry.get((target, 'default'))


def loads_from(maps, mapno, c):
    """The map that stepping on exit cell c of map mapno loads, or None."""
    if mapno == 0:
        t = tile(maps, 0, c)
        if t == 73:
            return W.TILE73_CELLS.get(c)
        if t in W.TILE_LOADS:
            return W.TILE_LOADS[t]
    row = E.find(ROWS, mapno, c)
    return row.loads() if row is not None else None


def same_place(a, b):
    return a == b or {a, b} in ({6, 7}, {10, 11})


def check_ways_back(maps):
    """Every row in both directions: from where a row puts the hero, the way
    back to the row's own cells exists (inside the map, or through the map it
    loads and back)."""
    for row in ROWS:
        for mapno in maps_of_row(row)[:1]:
            people = {c: o for o, c in people_of(mapno, ALL_PEOPLE)}
            guardians = GUARDIANS.get(mapno, ())
            d = row.destination()
            if d is not None:
                cells, exits, _, _ = walk(maps, mapno, d, people, guardians)
                if not row_reached(row, mapno, cells, exits):
                    fault('%s: no way back to it from %s, where it puts the hero' % (row, d))
                continue
            target = row.loads()
            previous = row.dx if row.kind == 'LoadAs' else mapno
            start = entry_cell(target, previous)
            if start is None:
                fault('%s: map %d has no entry for a hero coming from map %d' % (row, target, previous))
                continue
            tpeople = {c: o for o, c in people_of(target, ALL_PEOPLE)} if target != 0 else {}
            _, exits, _, _ = walk(maps, target, start, tpeople, GUARDIANS.get(target, ()))
            if not any(same_place(loads_from(maps, target, c), mapno) for c in exits):
                fault('%s: from map %d (entered at %s) no exit leads back to map %d' % (row, target, start, mapno))


def with_tile(maps, mapno, c, t):
    """A copy of the maps with cell c of map mapno changed to tile t."""
    data = bytearray(maps[W.FILE_OF_MAP[mapno]])
    data[c[1] * SIZE + c[0]] = t
    return dict(maps, **{W.FILE_OF_MAP[mapno]: bytes(data)})


def check_cave(maps, need, entry):
    """The cave once per stage of its beast. Before he is beaten the way from
    the west mouth to the east one leads through his cell only, so he must be
    fought; afterwards he lies on that cell and the cell his defeat opens
    beside him is the way on, both ways."""
    west, east = entry[(6, 'default')], entry[(7, 'default')]
    mouths = W.CAVE_MOUTHS
    cells, ex, _ = need(6, west, ('all',), label=' (before the beast is beaten)', want_exits=False)
    if mouths['west'] not in ex:
        fault('cave from %s: cannot reach the west mouth %s' % (west, mouths['west']))
    beyond, _, _, _ = walk(maps, 6, east, {W.CAVE_BEAST: 1})
    past = sorted((cells | ex) & (beyond | {mouths['east']}))
    if past:
        fault('cave before the beast is beaten: the way east passes him by (%s is reached from both '
              'sides of his cell %s)' % (past[0], W.CAVE_BEAST))
    _, ex, _, _ = walk(maps, 6, west, {})
    if mouths['east'] not in ex:
        fault('cave: the way from the west mouth to the east one does not lead through the beast\'s cell %s'
              % (W.CAVE_BEAST,))
    way, t = W.CAVE_BEAST_WAY
    if walkable(tile(maps, 6, way)):
        fault('cave: the cell %s beside the beast is open before he is beaten' % (way,))
    after = with_tile(maps, 6, way, t)
    for start in (west, east):
        _, ex, _ = need(6, start, ('all',), label=' (after the beast is beaten)', want_exits=False,
                        grid=after)
        for c in mouths.values():
            if c not in ex:
                fault('cave from %s after the beast is beaten: cannot reach the mouth %s' % (start, c))


def check_reach(maps):
    def need(mapno, start, sets, guardians=(), label='', want_exits=True, want_people=True, want_chests=True,
             rescued=True, grid=None):
        people = dict((c, o) for o, c in people_of(mapno, sets))
        cells, exits, talked, chests = walk(grid or maps, mapno, start, people, guardians, rescued)
        where = 'map %d from %s%s' % (mapno, start, label)
        if want_exits:
            for row in ROWS:
                if row.map == E.table_map(mapno) and not row_reached(row, mapno, cells, exits):
                    fault('%s: cannot reach %s' % (where, row))
        if want_people:
            for o, c in people_of(mapno, sets):
                if o not in talked and (mapno, o) not in W.UNREACHED_PEOPLE:
                    fault('%s: cannot reach person %d at %s, so nobody hears his lines' % (where, o, c))
        if want_chests:
            for m, x, y in W.CHESTS:
                if m == mapno and (x, y) not in chests:
                    fault('%s: cannot reach the chest at (%d, %d)' % (where, x, y))
        return cells, exits, talked
    entry = {(m, l): c for m, l, c in W.ENTRIES}
    # The castle and the towns at every stage of the story: whoever is placed
    # then speaks then, so each of them must be reached then.
    for stage, sets in W.STAGES.items():
        for m in (1, 2, 3, 4, 5):
            need(m, entry[(m, 'default')], sets, label=' (%s)' % stage)
    check_cave(maps, need, entry)
    need(8, entry[(8, 'default')], ())
    need(9, entry[(9, 'default')], ('guardian',), guardians=(1, 2, 3))
    for label in ('from the overworld', 'from the village'):
        need(10, entry[(10, label)], ('all', 'hero'), label=' ' + label,
             want_people=(label == 'from the overworld'))
    # The villain's castle, stage by stage. Before the rescue the hero must get
    # past the loop's guardians and the dragonet to the princess's cell.
    rescue = [r for r in ROWS if r.kind == 'Rescue']
    cells, ex, talked = need(12, entry[(12, 'default')], ('all', 'guardian'), guardians=GUARDIANS[12],
                             label=' (before the rescue)', rescued=False,
                             want_exits=False, want_people=False, want_chests=False)
    for r in rescue:
        if not row_reached(r, 12, cells, ex):
            fault('villain\'s castle before the rescue: cannot reach the princess\'s cell (%s)' % r)
    for o in (4, 5, 6, 7):
        if o not in talked:
            fault('villain\'s castle before the rescue: cannot reach guardian %d' % o)
    # The guardians on the way hold it: without the loop's two, or without the
    # dragonet, the princess's cell stays out of reach.
    for held, what in ((W.LOOP_GUARDIANS, 'the loop\'s guardians'), ((7,), 'the dragonet')):
        cells, ex, _ = need(12, entry[(12, 'default')], ('all', 'guardian'),
                            guardians=[o for o in GUARDIANS[12] if o not in held], rescued=False,
                            want_exits=False, want_people=False, want_chests=False)
        if any(row_reached(r, 12, cells, ex) for r in rescue):
            fault('villain\'s castle: the princess\'s cell can be reached without beating %s' % what)
    # After it: everything, the villain and his throne room included.
    need(12, entry[(12, 'default')], ('all', 'guardian'), guardians=GUARDIANS[12], label=' (after the rescue)')
    princess_start = W.cell((8, 53), (4, 3))
    _, ex, talked = need(12, princess_start, ('all', 'guardian', 'princess'), guardians=GUARDIANS[12],
                         label=' (the princess)', want_exits=False, want_chests=False, want_people=False,
                         rescued=False)
    if not any(c in ex for c in [(7, 44), (8, 44), (9, 44)]):
        fault('villain\'s castle: the princess cannot find the way out from her cell')
    for o in (10, 2, 1):
        if o not in talked:
            fault('villain\'s castle: the princess cannot reach person %d' % o)
    check_ways_back(maps)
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
        check_covers(maps)
        check_dead_exits(maps)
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
