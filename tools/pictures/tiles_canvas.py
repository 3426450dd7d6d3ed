"""A 32 x 32 drawing canvas for tiles, with the few primitives the tile
brushes need.

Coordinates wrap around the tile edges when `wrap` is set, so a texture
whose features cross an edge comes back in on the opposite side and the
tile repeats without a seam. Colours are (r, g, b) tuples or None for
transparent. Everything is deterministic: "random" choices come from
`noise`, a fixed integer hash.
"""

SIZE = 32


def noise(x, y, seed=0):
    """Deterministic hash of (x, y, seed) to 0..65535."""
    h = (x * 374761393 + y * 668265263 + seed * 2246822519 + 0x9E3779B9) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return h & 0xFFFF


def chance(x, y, seed, percent):
    return noise(x, y, seed) % 1000 < percent * 10


class Tile:
    def __init__(self, fill=None):
        self.px = [[fill for _ in range(SIZE)] for _ in range(SIZE)]
        self.wrap = False

    # -- single pixels -------------------------------------------------
    def set(self, x, y, c):
        if self.wrap:
            x %= SIZE
            y %= SIZE
        elif not (0 <= x < SIZE and 0 <= y < SIZE):
            return
        self.px[y][x] = c

    def get(self, x, y):
        if self.wrap:
            return self.px[y % SIZE][x % SIZE]
        if 0 <= x < SIZE and 0 <= y < SIZE:
            return self.px[y][x]
        return None

    # -- shapes --------------------------------------------------------
    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def frame(self, x, y, w, h, c):
        self.hline(x, x + w - 1, y, c)
        self.hline(x, x + w - 1, y + h - 1, c)
        self.vline(x, y, y + h - 1, c)
        self.vline(x + w - 1, y, y + h - 1, c)

    def hline(self, x0, x1, y, c):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, cx, cy, rx, ry, c):
        """Filled ellipse centred on (cx, cy) (half-pixel centres allowed)."""
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.set(x, y, c)

    def ring(self, cx, cy, r0, r1, c):
        for y in range(int(cy - r1) - 1, int(cy + r1) + 2):
            for x in range(int(cx - r1) - 1, int(cx + r1) + 2):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if r0 <= d <= r1:
                    self.set(x, y, c)

    def poly(self, pts, c):
        """Filled polygon (even-odd, pixel centres)."""
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            n = len(pts)
            for i in range(n):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.set(x, y, c)

    # -- whole-tile helpers --------------------------------------------
    def mask_of(self, c):
        return [[self.px[y][x] == c for x in range(SIZE)] for y in range(SIZE)]

    def outline(self, c, shape_test):
        """Paint c on every pixel outside the shape that touches it (4-way).

        shape_test(x, y) says whether a pixel belongs to the shape."""
        marks = []
        for y in range(SIZE):
            for x in range(SIZE):
                if shape_test(x, y):
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < SIZE and 0 <= yy < SIZE and shape_test(xx, yy):
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.px[y][x] = c

    def paste(self, other, ox=0, oy=0):
        """Draw another tile's non-transparent pixels on top of this one."""
        for y in range(SIZE):
            for x in range(SIZE):
                c = other.px[y][x]
                if c is not None:
                    self.set(x + ox, y + oy, c)

    def copy(self):
        t = Tile()
        t.px = [row[:] for row in self.px]
        return t


def shade(c, f):
    """Scale a colour towards black (f < 1) or white (f > 1)."""
    if f <= 1:
        return tuple(max(0, int(v * f)) for v in c)
    return tuple(min(255, int(v + (255 - v) * (f - 1))) for v in c)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))
