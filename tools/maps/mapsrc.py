"""Reading the editable map sources of assets/maps and the tile catalogue.

A map source is a text file:
    # comments
    fill <tile name>            every cell not covered by the grid
    cell <x> <y> <tile name>    optional single-cell overrides (applied last)
    legend
    <char> <tile name or number>
    ...
    grid
    <one line per row, one character per cell, starting at (0, 0)>
In the legend every line is an entry (a '#' there is a legend character, not
a comment). Tile names are those of assets/pictures/tiles/catalogue.txt.
"""
import os

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
MAP_DIR = os.path.join(REPO, 'assets', 'maps')
CATALOGUE = os.path.join(REPO, 'assets', 'pictures', 'tiles', 'catalogue.txt')
SIZE = 256

# Compiled file name -> source name in assets/maps.
MAP_FILES = {
    'field.map': 'field.txt',
    'siro.map': 'siro.txt',
    'town.map': 'town.txt',
    'cave.map': 'cave.txt',
    'cave2.map': 'cave2.txt',
    'mori.map': 'mori.txt',
    'siro2.map': 'siro2.txt',
}

# The sixteen QB colours, by number (used for the encounter-zone picture).
QB_COLOURS = {
    0: (0x00, 0x00, 0x00), 1: (0x00, 0x00, 0xAA), 2: (0x00, 0xAA, 0x00), 3: (0x00, 0xAA, 0xAA),
    4: (0xAA, 0x00, 0x00), 5: (0xAA, 0x00, 0xAA), 6: (0xAA, 0x55, 0x00), 7: (0xAA, 0xAA, 0xAA),
    8: (0x55, 0x55, 0x55), 9: (0x55, 0x55, 0xFF), 10: (0x55, 0xFF, 0x55), 11: (0x55, 0xFF, 0xFF),
    12: (0xFF, 0x55, 0x55), 13: (0xFF, 0x55, 0xFF), 14: (0xFF, 0xFF, 0x55), 15: (0xFF, 0xFF, 0xFF),
}


class SourceError(Exception):
    pass


def load_catalogue(path=CATALOGUE):
    """Returns {name: (value, role, description)}."""
    tiles = {}
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            if line.startswith('#') or not line.strip():
                continue
            parts = line.rstrip('\n').split('\t')
            if len(parts) != 4:
                raise SourceError('%s:%d: expected 4 tab-separated fields' % (path, n))
            value = int(parts[0])
            tiles[parts[1]] = (value, parts[2], parts[3])
    return tiles


def roles_by_value(catalogue):
    return {v: role for (v, role, _) in catalogue.values()}


def _resolve(token, catalogue, where):
    if token.isdigit():
        v = int(token)
    elif token in catalogue:
        v = catalogue[token][0]
    else:
        raise SourceError('%s: unknown tile %r' % (where, token))
    if not 0 <= v <= 255:
        raise SourceError('%s: tile value %d out of range' % (where, v))
    return v


def read_source(path, catalogue):
    """Parses one map source; returns (fill, legend {char: value}, rows [str], cells [(x, y, v)])."""
    fill = None
    legend = {}
    cells = []
    rows = []
    mode = 'head'
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    for n, line in enumerate(lines, 1):
        where = '%s:%d' % (os.path.basename(path), n)
        if mode == 'grid':
            rows.append(line)
            continue
        if line == 'legend':
            mode = 'legend'
            continue
        if line == 'grid':
            mode = 'grid'
            continue
        if not line.strip() or (mode == 'head' and line.startswith('#')):
            continue
        if mode == 'legend':
            if len(line) < 3 or line[1] != ' ':
                raise SourceError('%s: legend lines are "<char> <tile>"' % where)
            if line[0] in legend:
                raise SourceError('%s: character %r defined twice' % (where, line[0]))
            legend[line[0]] = _resolve(line[2:].strip(), catalogue, where)
            continue
        words = line.split()
        if words[0] == 'fill' and len(words) == 2:
            fill = _resolve(words[1], catalogue, where)
        elif words[0] == 'cell' and len(words) == 4:
            cells.append((int(words[1]), int(words[2]), _resolve(words[3], catalogue, where)))
        else:
            raise SourceError('%s: cannot read %r' % (where, line))
    if fill is None:
        raise SourceError('%s: no fill line' % path)
    return fill, legend, rows, cells


def compile_source(path, catalogue):
    """Returns the 65 536-byte grid (row-major, index y * 256 + x) of one source."""
    fill, legend, rows, cells = read_source(path, catalogue)
    if len(rows) > SIZE:
        raise SourceError('%s: more than %d rows' % (path, SIZE))
    grid = bytearray([fill]) * (SIZE * SIZE)
    for y, row in enumerate(rows):
        if len(row) > SIZE:
            raise SourceError('%s: row %d longer than %d' % (path, y, SIZE))
        for x, ch in enumerate(row):
            if ch not in legend:
                raise SourceError('%s: row %d column %d: character %r is not in the legend' % (path, y, x, ch))
            grid[y * SIZE + x] = legend[ch]
    for x, y, v in cells:
        if not (0 <= x < SIZE and 0 <= y < SIZE):
            raise SourceError('%s: cell (%d, %d) outside the map' % (path, x, y))
        grid[y * SIZE + x] = v
    return bytes(grid)


def read_zones(path=None):
    """Returns the encounter-zone colour numbers as rows of 100 ints (45 rows)."""
    path = path or os.path.join(MAP_DIR, 'field_zones.txt')
    legend = {}
    rows = []
    mode = 'head'
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f.read().split('\n'), 1):
            if mode == 'grid':
                if line:
                    rows.append(line)
                continue
            if not line.strip() or line.startswith('#'):
                continue
            if line == 'legend':
                mode = 'legend'
            elif line == 'grid':
                mode = 'grid'
            elif mode == 'legend':
                legend[line[0]] = int(line[2:])
            else:
                raise SourceError('field_zones.txt:%d: cannot read %r' % (n, line))
    if len(rows) != 45 or any(len(r) != 100 for r in rows):
        raise SourceError('field_zones.txt: the grid must be 100 columns x 45 rows')
    try:
        return [[legend[c] for c in r] for r in rows]
    except KeyError as e:
        raise SourceError('field_zones.txt: zone letter %s not in the legend' % e)
