"""The game's exit table, read from the same file the game is built from
(field/exit_rows.inc), so the map check holds the maps against exactly the
rows the field step uses.
"""
import os
import re

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
ROWS_FILE = os.path.join(REPO, 'field', 'exit_rows.inc')
KINDS = ('Load', 'LoadAs', 'LoadRough', 'Move', 'Corner', 'Fixed', 'Rescue')
_ROW = re.compile(r'^ROW\(([^)]*)\)\s*$')


class Row:
    def __init__(self, n, fields):
        (self.map, self.x1, self.x2, self.y, self.kind, self.a, self.dx, self.dy,
         self.facing, self.vx, self.vy) = fields
        self.line = n

    def holds(self, c):
        return self.x1 <= c[0] <= self.x2 and (self.y == -1 or self.y == c[1])

    def cells(self):
        """The cells a row names, or None for a catch-all row."""
        if self.y == -1 and self.x1 == 0 and self.x2 == 255:
            return None
        if self.y == -1:
            return None     # a whole column: checked as a catch-all of its map
        return [(x, self.y) for x in range(self.x1, self.x2 + 1)]

    def loads(self):
        """The map this row loads (the overworld for LoadAs), or None for a move inside the map."""
        return self.a if self.kind in ('Load', 'LoadAs', 'LoadRough') else None

    def destination(self):
        """Where the hero stands after a move inside the map."""
        if self.kind == 'Corner':
            return (self.dx + 5, self.dy + 8)
        if self.kind in ('Move', 'Fixed', 'Rescue'):
            return (self.dx, self.dy)
        return None

    def __str__(self):
        where = ('(%d..%d, %d)' % (self.x1, self.x2, self.y) if self.x1 != self.x2 else '(%d, %d)' % (self.x1, self.y))
        if self.y == -1:
            where = 'any exit' if self.x2 - self.x1 == 255 else 'x = %d' % self.x1
        return 'map %d row %s (exit_rows.inc:%d)' % (self.map, where, self.line)


def read_rows(path=ROWS_FILE):
    rows = []
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            m = _ROW.match(line.strip())
            if not m:
                if line.strip().startswith('ROW'):
                    raise ValueError('%s:%d: cannot read %r' % (path, n, line.strip()))
                continue
            parts = [p.strip() for p in m.group(1).split(',')]
            if len(parts) != 11 or parts[4] not in KINDS:
                raise ValueError('%s:%d: expected 11 fields and a known kind' % (path, n))
            fields = [int(p) if i != 4 else p for i, p in enumerate(parts)]
            rows.append(Row(n, fields))
    return rows


def table_map(mapno):
    return {7: 6, 11: 10}.get(mapno, mapno)


def find(rows, mapno, c):
    """The first row that holds cell c of map mapno, as the game looks it up."""
    m = table_map(mapno)
    for r in rows:
        if r.map == m and r.holds(c):
            return r
    return None
