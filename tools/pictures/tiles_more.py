"""More tile brushes: special floors, bridges, water features, overworld
symbols, cave, ruins and dark-castle furnishings, covering roofs.

Registered into the same brush table as tiles_brush.
"""
import math

from tiles_brush import (_box, _mottle, _patches, _seam_free, brush, dirt,
                         flagstone, forest, grass, place, planks, ramp)
from tiles_canvas import SIZE, Tile, chance, mix, noise, shade


# ----------------------------------------------------------- ground extras
@brush
def ripples(t, P, ramp_="sand"):
    """Soft wind ripples over sand (wrapped)."""
    r = ramp(P, ramp_)
    t.wrap = True
    for k in range(4):
        y0 = k * 8 + 3
        for x in range(SIZE):
            y = y0 + int(round(1.5 * math.sin((x + k * 5) * 2 * math.pi / 16)))
            t.set(x, y, r[3])
            t.set(x, y + 1, r[1] if x % 3 else mix(r[1], r[2], 0.5))


@brush
def ruts(t, P, ramp_="dirt"):
    """Faint wheel ruts both ways across a road."""
    r = ramp(P, ramp_)
    c = mix(r[1], r[2], 0.55)
    for a in (9, 22):
        for i in range(SIZE):
            if noise(i, a, 3) % 5:
                t.set(a, i, c)
                t.set(i, a, c)


@brush
def nails(t, P, ramp_="stone"):
    for y in range(3, SIZE, 8):
        for x in (2, 18):
            xx = (x + y * 3) % SIZE
            t.set(xx, y, P["stone1"])
            t.set(xx, y + 1, P["stone3"])


@brush
def bridge(t, P, vertical=0, ramp_="wood", wat="water"):
    """Plank bridge over water with rope rails; runs left-right unless
    vertical=1."""
    r, w = ramp(P, ramp_), ramp(P, wat)
    v = int(vertical)

    def put(a, b, c):
        t.set(b, a, c) if v else t.set(a, b, c)
    for a in range(SIZE):
        for b in range(SIZE):
            if b < 3 or b > 28:
                c = w[1] if (a + b * 3) % 9 else w[3]
            else:
                k = a % 6
                c = r[2] if k not in (0, 5) else (r[3] if k == 0 else r[0])
                if k == 2 and b % 11 == 4:
                    c = r[1]
            put(a, b, c)
    for b, c in ((3, P["ink"]), (4, r[3]), (5, r[1]), (26, r[3]), (27, r[1]), (28, P["ink"])):
        for a in range(SIZE):
            put(a, b, c)
    for a in range(0, SIZE, 16):
        for b in (3, 4, 27, 28):
            put(a + 3, b, r[0])
            put(a + 4, b, r[4] if b in (4, 27) else r[0])


@brush
def stonebridge(t, P, ramp_="stone"):
    """Stone bridge deck running up-down with low parapets."""
    r = ramp(P, ramp_)
    flagstone(t, P, ramp_=ramp_, w=8, h=8, cracks=0)
    t.wrap = False
    for x0 in (0, 26):
        t.rect(x0, 0, 6, 32, r[3])
        t.vline(x0, 0, 31, r[4])
        t.vline(x0 + 5, 0, 31, r[0])
        for y in range(0, 32, 8):
            t.hline(x0, x0 + 5, y, r[1])
            t.set(x0 + 1, y + 1, r[4])


@brush
def gatefloor(t, P, ramp_="floor", post="wall", side="c"):
    """Floor of the main gate passage; side l/r adds the gate post edge."""
    r, w = ramp(P, ramp_), ramp(P, post)
    flagstone(t, P, ramp_=ramp_, w=8, h=8, cracks=0, seed=4, stagger=0)
    t.wrap = False
    t.rect(0, 26, 32, 2, r[0])
    t.hline(0, 31, 28, r[3])
    t.hline(0, 31, 25, r[1])
    if side in ("l", "r"):
        x0 = 0 if side == "l" else 26
        t.rect(x0, 0, 6, 32, w[2])
        for y in range(0, 32, 8):
            t.hline(x0, x0 + 5, y, w[0])
            t.hline(x0, x0 + 5, y + 1, w[3])
        t.vline(x0 + (5 if side == "l" else 0), 0, 31, P["ink"])
        t.vline(x0 + (0 if side == "l" else 5), 0, 31, w[3])


@brush
def runner(t, P, ramp_="red", trim="gold", edge="floor", width=20):
    """Carpet runner going up-down with trimmed sides on a stone floor."""
    r, g = ramp(P, ramp_), ramp(P, trim)
    flagstone(t, P, ramp_=edge, w=8, h=8, cracks=0, seed=4, stagger=0)
    t.wrap = False
    w = int(width)
    x0 = (SIZE - w) // 2
    for y in range(SIZE):
        for x in range(x0, x0 + w):
            c = r[2]
            if (x - y) % 8 == 0 or (x + y) % 8 == 0:
                c = r[1]
            t.set(x, y, c)
        t.set(x0 - 1, y, P["ink"])
        t.set(x0 + w, y, P["ink"])
        for k, c in enumerate((g[1], g[3], g[2])):
            t.set(x0 + k, y, c)
            t.set(x0 + w - 1 - k, y, [g[2], g[1], g[2]][k])
        if y % 4 == 0:
            t.set(x0 + 1, y, g[4])
            t.set(x0 + w - 2, y, g[4])


@brush
def zigzag(t, P, ramp_="crimson", dark="mblack"):
    """Dark crimson carpet with black zigzag borders at left and right."""
    r, k = ramp(P, ramp_), ramp(P, dark)
    t.wrap = True
    t.rect(0, 0, SIZE, SIZE, r[2])
    for y in range(SIZE):
        for x in range(SIZE):
            if (x + y) % 8 in (0, 1) and (x - y) % 8 in (0, 1):
                t.set(x, y, r[3])
            elif (x * 7 + y * 3) % 11 == 0:
                t.set(x, y, r[1])
    t.wrap = False
    for y in range(SIZE):
        z = abs((y % 8) - 4)
        for x in range(0, 4 + z):
            t.set(x, y, k[1] if x < 2 + z else k[2])
            t.set(31 - x, y, k[1] if x < 2 + z else k[2])
        t.set(4 + z, y, r[0])
        t.set(27 - z, y, r[0])


@brush
def lattice(t, P, ramp_="red", lines="gold"):
    """Carpet with a diamond lattice in another colour (seamless)."""
    r, g = ramp(P, ramp_), ramp(P, lines)
    t.wrap = True
    t.rect(0, 0, SIZE, SIZE, r[2])
    for y in range(SIZE):
        for x in range(SIZE):
            a, b = (x + y) % 16, (x - y) % 16
            if a == 0 or b == 0:
                t.set(x, y, g[2])
            elif a == 1 or b == 1:
                t.set(x, y, r[1])
            if (x % 16 == 8 and y % 16 == 0) or (x % 16 == 0 and y % 16 == 8):
                t.set(x, y, g[4])
    for y in range(SIZE):
        for x in range(SIZE):
            if (x % 16 == 8 and y % 16 == 8):
                t.ellipse(x + 0.5, y + 0.5, 2, 2, r[3])


@brush
def leaflitter(t, P, ramp_="dirt", seed=0):
    """Forest path: brown soil under fallen leaves."""
    r = ramp(P, ramp_)
    dirt(t, P, ramp_=ramp_, seed=seed, stones=0)
    t.wrap = True
    cols = [P["gold2"], P["fire1"], P["roof2"], P["gold1"], P["straw3"]]
    for i in range(16):
        x = noise(i, 1, seed + 40) % SIZE
        y = noise(i, 2, seed + 40) % SIZE
        c = cols[noise(i, 3, seed) % len(cols)]
        t.set(x, y, c)
        t.set(x + 1, y, c)
        t.set(x, y + 1, shade(c, 0.7))
        if i % 2:
            t.set(x + 1, y - 1, shade(c, 1.2))
    for i in range(8):
        x = noise(i, 5, seed) % SIZE
        y = noise(i, 6, seed) % SIZE
        t.set(x, y, r[0])


@brush
def gravel(t, P, ramp_="stone", border="leaf"):
    """Light grey gravel path with hedge edges at left and right."""
    r, b = ramp(P, ramp_), ramp(P, border)
    t.wrap = True
    t.rect(0, 0, SIZE, SIZE, r[3])
    for y in range(SIZE):
        for x in range(SIZE):
            n = noise(x, y, 91) % 10
            if n < 2:
                t.set(x, y, r[2])
            elif n < 3:
                t.set(x, y, r[4])
            elif n < 4 and noise(x, y, 92) % 2:
                t.set(x, y, r[1])
    t.wrap = False
    for y in range(SIZE):
        for x in range(4):
            c = b[2] if (x + y) % 3 else b[3]
            t.set(x, y, c)
            t.set(31 - x, y, b[1] if (x + y) % 3 else b[2])
        t.set(4, y, b[0])
        t.set(27, y, b[0])


@brush
def herringbone(t, P, ramp_="wood"):
    """Parquet laid in a herringbone pattern."""
    r = ramp(P, ramp_)
    t.wrap = True
    for y in range(SIZE):
        for x in range(SIZE):
            # strips 4 px wide, alternating direction every 8 px column
            col = x // 8
            u = x % 8
            if col % 2 == 0:
                k = (y + u) % 16
            else:
                k = (y - u + 8) % 16
            edge = k % 8 == 0
            c = r[2] if (k // 8) % 2 == 0 else r[3]
            if edge:
                c = r[1]
            if u == 0 and not edge:
                c = mix(c, r[1], 0.5)
            t.set(x, y, c)
    for y in range(SIZE):
        for x in range(SIZE):
            if chance(x, y, 12, 4) and t.get(x, y) != r[1]:
                t.set(x, y, r[4] if noise(x, y, 2) % 2 else r[1])


@brush
def stripes(t, P, ramp_="grass"):
    """Mown lawn: light and dark vertical bands."""
    r = ramp(P, ramp_)
    t.wrap = True
    for y in range(SIZE):
        for x in range(SIZE):
            band = (x // 8) % 2
            c = r[1] if band else r[2]
            if chance(x, y, 33, 10):
                c = r[0] if band else r[3]
            t.set(x, y, c)


@brush
def tufts(t, P, ramp_="grass", n=6, seed=0):
    """A few grass tufts on a bare ground."""
    r = ramp(P, ramp_)
    t.wrap = True
    for i in range(int(n)):
        x = noise(i, 1, seed + 60) % SIZE
        y = noise(i, 2, seed + 60) % SIZE
        t.set(x, y, r[1])
        t.set(x + 1, y, r[1])
        t.set(x - 1, y, r[1])
        t.set(x, y - 1, r[2])
        t.set(x - 1, y - 2, r[3])
        t.set(x + 1, y - 2, r[3])
        t.set(x, y - 3, r[4])


@brush
def glow(t, P, colour="fire1", strength=45, radius=14):
    """Warm light pooled in the middle of the tile (dithered)."""
    c = P[colour]
    s = int(strength) / 100.0
    rad = float(radius)
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16) / rad
            if d < 1:
                a = s * (1 - d)
                thr = ((x & 1) * 2 + (y & 1)) / 8.0
                if a > thr * 0.3:
                    t.set(x, y, mix(t.get(x, y), c, a))


@brush
def dapple(t, P, colour="grass4", seed=0):
    """Sun flecks through leaves."""
    t.wrap = True
    for i in range(5):
        cx = noise(i, 1, seed + 70) % SIZE
        cy = noise(i, 2, seed + 70) % SIZE
        rr = 2 + noise(i, 3, seed) % 3
        for y in range(cy - rr, cy + rr + 1):
            for x in range(cx - rr, cx + rr + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= rr * rr and (x + y) % 2 == 0:
                    t.set(x, y, mix(t.get(x, y), P[colour], 0.55))


@brush
def cracks(t, P, colour="ash0", seed=0, n=3):
    t.wrap = True
    for i in range(int(n)):
        x = noise(i, 1, seed + 80) % SIZE
        y = noise(i, 2, seed + 80) % SIZE
        for k in range(9):
            t.set(x, y, P[colour])
            if noise(k, i, seed) % 2:
                x += 1
            else:
                y += 1 if noise(k, i, seed + 1) % 2 else -1
                x += 1


@brush
def twigs(t, P, colour="ink", seed=0):
    t.wrap = True
    for i in range(3):
        x = noise(i, 1, seed + 90) % SIZE
        y = noise(i, 2, seed + 90) % SIZE
        t.line(x, y, x + 5, y - 3, P[colour])
        t.line(x + 3, y - 2, x + 4, y - 5, P[colour])
        t.line(x + 2, y - 1, x + 1, y - 4, P[colour])


@brush
def engrave(t, P, ramp_="ruin", cell=16):
    """Fine carved lines inside each floor slab."""
    r = ramp(P, ramp_)
    cell = int(cell)
    for y0 in range(0, SIZE, cell):
        for x0 in range(0, SIZE, cell):
            line = mix(t.get(x0 + 4, y0 + 4) or r[2], r[1], 0.6)
            t.frame(x0 + 4, y0 + 4, cell - 8, cell - 8, line)
            t.hline(x0 + 5, x0 + cell - 4, y0 + cell - 4, r[3])


@brush
def glowlines(t, P, ramp_="glow"):
    r = ramp(P, ramp_)
    for y0 in (0, 16):
        for x0 in (0, 16):
            t.frame(x0 + 3, y0 + 3, 10, 10, r[1])
            t.hline(x0 + 4, x0 + 11, y0 + 3, r[2])
            t.set(x0 + 8, y0 + 8, r[3])
    t.hline(0, 31, 15, r[1])
    t.vline(15, 0, 31, r[1])


@brush
def crack(t, P, colour="ruin0"):
    c = P[colour]
    pts = [(3, 4), (9, 10), (8, 15), (15, 19), (18, 26), (26, 29)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        t.line(x0, y0, x1, y1, c)
        t.line(x0 + 1, y0, x1 + 1, y1, shade(c, 1.6))
    t.line(8, 15, 4, 20, c)
    for x, y in ((22, 8), (24, 10), (12, 27)):
        t.rect(x, y, 2, 2, shade(c, 2.2))
        t.set(x + 1, y + 1, c)


@brush
def moss(t, P, ramp_="moss", seed=0):
    r = ramp(P, ramp_)
    _seam_free(t)
    _patches(t, r[2], r[3], seed + 8, pct=40)
    _mottle(t, r, seed, 1, 4, 5)
    for i in range(7):
        x = noise(i, 1, seed + 3) % SIZE
        y = noise(i, 2, seed + 3) % SIZE
        t.set(x, y, P["blue3"])
        t.set(x + 1, y, P["blue2"])
        t.set(x, y - 1, P["blue4"])


@brush
def diamonds(t, P, ramp_="mblack", a="vio", b="gold"):
    """Black stone with purple and gold inlay diamonds (seamless)."""
    r, va, gb = ramp(P, ramp_), ramp(P, a), ramp(P, b)
    flagstone(t, P, ramp_=ramp_, w=16, h=16, cracks=0)
    t.wrap = True
    for cy in (0, 16):
        for cx in (0, 16):
            x, y = cx + 8, cy + 8
            for k in range(5):
                c = va[2] if k < 4 else gb[2]
                for dx, dy in ((k, 4 - k), (-k, 4 - k), (k, k - 4), (-k, k - 4)):
                    t.set(x + dx, y + dy, c)
            t.set(x, y, gb[3])


@brush
def heap(t, P, ramp_="dark", n=7, seed=0, size=3):
    """Scattered chunks of broken stone."""
    r = ramp(P, ramp_)
    sz = int(size)

    def d(o):
        for i in range(int(n)):
            x = 3 + noise(i, 1, seed + 5) % 24
            y = 4 + noise(i, 2, seed + 5) % 23
            s = sz + noise(i, 3, seed) % 3
            o.poly([(x, y + s), (x + s // 2, y), (x + s + 1, y + 1), (x + s + 1, y + s)], r[2])
            o.hline(x + 1, x + s, y + 1, r[3])
            o.set(x + s // 2, y + 1, r[4])
    place(t, P, d)


# --------------------------------------------------------- water features
@brush
def flowing(t, P, ramp_="water", seed=0):
    """River: streaks running left-right."""
    r = ramp(P, ramp_)
    t.wrap = True
    t.rect(0, 0, SIZE, SIZE, r[2])
    for y in range(SIZE):
        if y % 4 == 1:
            t.hline(0, SIZE - 1, y, mix(r[1], r[2], 0.5))
    for i in range(10):
        x = noise(i, 1, seed) % SIZE
        y = noise(i, 2, seed) % SIZE
        ln = 6 + noise(i, 3, seed) % 8
        t.hline(x, x + ln, y, r[3])
        t.hline(x + 2, x + ln // 2, y, r[4])


@brush
def sparkles(t, P, colour="white", n=4, seed=0):
    t.wrap = True
    c = P[colour]
    for i in range(int(n)):
        x = noise(i, 1, seed + 15) % SIZE
        y = noise(i, 2, seed + 15) % SIZE
        t.set(x, y, c)
        t.set(x - 1, y, shade(c, 0.8))
        t.set(x + 1, y, shade(c, 0.8))
        t.set(x, y - 1, shade(c, 0.8))
        t.set(x, y + 1, shade(c, 0.8))


@brush
def foam(t, P, seed=0):
    t.wrap = True
    for i in range(12):
        x = noise(i, 1, seed + 25) % SIZE
        y = noise(i, 2, seed + 25) % SIZE
        t.set(x, y, P["white"])
        t.set(x + 1, y, P["water4"])
        if i % 3 == 0:
            t.set(x + 2, y + 1, P["white"])


@brush
def lilypad(t, P, x=10, y=18, fish=0):
    x, y = int(x), int(y)
    g = ramp(P, "leaf")
    t.ellipse(x, y, 4.5, 3.5, g[1])
    t.ellipse(x - 0.5, y - 0.5, 4, 3, g[3])
    t.line(x, y, x + 4, y - 1, g[1])
    t.set(x - 2, y - 2, g[4])
    if int(fish):
        f = ramp(P, "fire")
        fx, fy = 22, 10
        t.ellipse(fx, fy, 3, 1.6, f[1])
        t.set(fx - 4, fy - 1, f[0])
        t.set(fx - 4, fy + 1, f[0])
        t.set(fx - 3, fy, f[0])
        t.set(fx + 1, fy - 1, f[2])


@brush
def reeds(t, P, ramp_="swamp", n=4, seed=0):
    r = ramp(P, ramp_)
    for i in range(int(n)):
        x = 3 + noise(i, 1, seed + 50) % 26
        y = 8 + noise(i, 2, seed + 50) % 22
        for k in range(7):
            t.set(x, y - k, r[3] if k < 5 else r[4])
        t.set(x + 1, y - 2, r[3])
        t.set(x - 1, y - 3, r[3])
        t.rect(x, y - 8, 1, 2, P["wood1"])


@brush
def rim(t, P, ramp_="stone", side="t", depth=9):
    """Curb stones along one side of a pool."""
    r = ramp(P, ramp_)
    d = int(depth)
    for i in range(0, SIZE, 8):
        for a in range(8):
            for b in range(d):
                c = r[3] if b < d - 2 else r[1]
                if a == 0:
                    c = r[1]
                if b == 0:
                    c = r[4]
                x, y = (i + a, b) if side == "t" else (b, i + a)
                t.set(x, y, c)
    for i in range(SIZE):
        x, y = (i, d) if side == "t" else (d, i)
        t.set(x, y, P["ink"])
        x, y = (i, d + 1) if side == "t" else (d + 1, i)
        t.set(x, y, shade(t.get(x, y), 0.6))


@brush
def abyss(t, P, mist="blue"):
    """Black depth with a faint blue mist."""
    m = ramp(P, mist)
    t.wrap = True
    t.rect(0, 0, SIZE, SIZE, P["black"])
    for y in range(SIZE):
        for x in range(SIZE):
            n = noise(x // 2, y // 2, 33) % 100
            if n < 6:
                t.set(x, y, mix(P["black"], m[0], 0.6))
            elif n < 8:
                t.set(x, y, m[0])


@brush
def frostthreads(t, P, stage=1):
    """Ice creeping over the abyss from the left; stage 1..4."""
    r = ramp(P, "ice")
    st = int(stage)
    if st == 1:
        for i in range(6):
            y = 3 + i * 5 + noise(i, 0, 1) % 3
            x = 0
            while x < 10 + noise(i, 1, 1) % 10:
                t.set(x, y, r[3] if x < 4 else r[2])
                x += 1
                if noise(x, i, 2) % 3 == 0:
                    y += 1 if noise(x, i, 3) % 2 else -1
                    t.set(x, y, r[1])
        return
    reach = {2: 16, 3: 26, 4: 33}[st]
    for y in range(SIZE):
        for x in range(SIZE):
            edge = reach + (noise(y // 2, 0, 7) % 5) - 2
            if x < edge:
                c = r[2]
                if chance(x, y, 20 + st, 6):
                    c = r[3]
                if x >= edge - 2:
                    c = r[1]
                t.set(x, y, c)
    for i in range(4 + st):
        x = noise(i, 1, 30 + st) % max(1, min(reach, 30))
        y = noise(i, 2, 30 + st) % SIZE
        t.line(x, y, x + 4, y + 2, r[1])
    if st == 4:
        for i in range(6):
            x = noise(i, 3, 5) % 30
            y = noise(i, 4, 5) % 30
            t.set(x, y, P["white"])
            t.set(x + 1, y, r[3])
            t.set(x - 1, y, r[3])
            t.set(x, y + 1, r[3])
            t.set(x, y - 1, r[3])


@brush
def iceslab(t, P):
    """The finished ice path: slab with cracks and frosty rims, abyss showing
    in the top and bottom two rows."""
    r = ramp(P, "ice")
    t.wrap = True
    t.rect(0, 0, SIZE, SIZE, r[2])
    for y in range(SIZE):
        for x in range(SIZE):
            if chance(x, y, 17, 6):
                t.set(x, y, r[3])
    for i in range(4):
        x = noise(i, 1, 9) % SIZE
        y = 5 + noise(i, 2, 9) % 20
        t.line(x, y, x + 5, y + 2, r[1])
        t.line(x + 5, y + 2, x + 7, y + 1, r[1])
    t.wrap = False
    t.hline(0, 31, 0, P["black"])
    t.hline(0, 31, 1, P["black"])
    t.hline(0, 31, 30, P["black"])
    t.hline(0, 31, 31, P["black"])
    for x in range(SIZE):
        t.set(x, 2, P["white"] if x % 3 else r[3])
        t.set(x, 3, r[3])
        t.set(x, 29, r[0])
        t.set(x, 28, r[1] if x % 4 else r[3])


# ---------------------------------------------------------------- walls
@brush
def walltopblocks(t, P, ramp_="stone", edge="t", rim="light"):
    """Wall top seen from above: big blocks, with a rim (light or dark)
    along `edge`."""
    r = ramp(P, ramp_)
    flagstone(t, P, ramp_=ramp_, w=16, h=16, cracks=0)
    for y in range(SIZE):
        for x in range(SIZE):
            t.set(x, y, shade(t.get(x, y), 0.72))
    t.wrap = False
    for side in edge:
        for i in range(SIZE):
            if side == "t" and rim == "dark":
                t.set(i, 0, P["ink"])
                t.set(i, 1, r[0])
                t.set(i, 2, r[1])
            elif side == "t":
                t.set(i, 0, r[4])
                t.set(i, 1, r[3])
                t.set(i, 2, r[1])
            elif side == "b":
                t.set(i, 31, P["ink"])
                t.set(i, 30, r[0])


@brush
def logs(t, P, ramp_="wood"):
    """Log cabin wall: horizontal logs with rounded highlights and ends."""
    r = ramp(P, ramp_)
    t.wrap = True
    for y in range(SIZE):
        k = y % 8
        c = [r[0], r[3], r[4], r[3], r[2], r[2], r[1], r[1]][k]
        for x in range(SIZE):
            t.set(x, y, c)
    for i in range(10):
        x = noise(i, 1, 3) % SIZE
        y = (noise(i, 2, 3) % 4) * 8 + 3 + noise(i, 4, 3) % 3
        t.hline(x, x + 4, y, r[1])
    for y0 in range(0, SIZE, 8):
        x = (y0 * 5) % SIZE
        t.ellipse(x + 3, y0 + 4, 3, 3.5, r[3])
        t.ring(x + 3, y0 + 4, 1, 2, r[1])


@brush
def thatch(t, P, ramp_="straw"):
    r = ramp(P, ramp_)
    t.wrap = True
    t.rect(0, 0, SIZE, SIZE, r[2])
    for y in range(SIZE):
        for x in range(SIZE):
            k = (y + (x // 4 % 2) * 3) % 8
            if k == 7:
                t.set(x, y, r[0])
            elif k == 6:
                t.set(x, y, r[1])
            elif (x * 3 + y) % 5 == 0:
                t.set(x, y, r[3])
            elif (x * 7 + y * 2) % 11 == 0:
                t.set(x, y, r[4])


@brush
def hedge(t, P, ramp_="leaf"):
    r = ramp(P, ramp_)
    t.wrap = True
    t.rect(0, 0, SIZE, SIZE, r[2])
    for y in range(SIZE):
        for x in range(SIZE):
            n = noise(x, y, 44) % 12
            if n == 0:
                t.set(x, y, r[1])
            elif n == 1:
                t.set(x, y, r[3])
            elif n == 2 and y % 8 < 4:
                t.set(x, y, r[4])
    for y0 in range(0, SIZE, 8):
        for x0 in range(0, SIZE, 8):
            xx = x0 + (y0 // 8 % 2) * 4
            t.ellipse(xx + 2, y0 + 3, 2.2, 1.6, r[3])
            t.hline(xx, xx + 4, y0 + 6, r[1])


@brush
def wallsign(t, P, icon="sword"):
    """Shop sign on a bracket hanging from a wall."""
    w = ramp(P, "wood")

    def d(o):
        o.hline(6, 25, 3, P["stone0"])
        o.vline(6, 3, 6, P["stone0"])
        o.vline(25, 3, 6, P["stone0"])
        _box(o, 5, 6, 22, 18, w)
        o.rect(7, 8, 18, 14, w[3])
        if icon == "sword":
            o.line(10, 20, 21, 9, P["stone4"])
            o.line(11, 20, 22, 9, P["stone2"])
            o.line(10, 16, 14, 20, P["gold1"])
            o.rect(9, 20, 2, 2, w[0])
        elif icon == "bed":
            o.rect(9, 14, 14, 5, P["blue2"])
            o.rect(9, 12, 5, 3, P["white"])
            o.vline(8, 11, 20, w[0])
            o.vline(23, 14, 20, w[0])
            o.hline(8, 23, 19, w[0])
        elif icon == "shield":
            o.poly([(11, 9), (21, 9), (21, 15), (16, 21), (11, 15)], P["blue2"])
            o.vline(16, 9, 20, P["gold2"])
            o.hline(11, 21, 13, P["gold2"])
            o.line(11, 9, 11, 15, P["blue3"])
    place(t, P, d, shadow=True)


@brush
def flowerbox(t, P):
    w = ramp(P, "wood")
    for x in range(9, 24):
        t.set(x, 21, w[3])
        t.set(x, 22, w[2])
        t.set(x, 23, w[1])
    for x in range(10, 23, 2):
        t.set(x, 20, P["leaf2"])
        t.set(x, 19, [P["red3"], P["gold2"], P["white"]][x % 3])


@brush
def rune_marks(t, P, ramp_="glow"):
    r = ramp(P, ramp_)
    shapes = [[(0, 0), (0, 5), (3, 2)], [(0, 5), (2, 0), (4, 5)], [(0, 0), (4, 0), (2, 5)]]
    for i, (x0, y0) in enumerate(((3, 3), (13, 4), (23, 3), (7, 23), (20, 23))):
        s = shapes[i % 3]
        for (ax, ay), (bx, by) in zip(s, s[1:]):
            t.line(x0 + ax, y0 + ay, x0 + bx, y0 + by, r[2])
        t.set(x0 + s[0][0], y0 + s[0][1], r[3])


@brush
def fireplace(t, P, ramp_="stone"):
    r, f = ramp(P, ramp_), ramp(P, "fire")

    def d(o):
        o.rect(1, 2, 30, 29, r[2])
        for y in range(2, 31, 5):
            o.hline(1, 30, y, r[1])
        o.rect(0, 2, 32, 4, r[3])
        o.hline(0, 31, 2, r[4])
        o.rect(7, 11, 18, 20, P["ink"])
        o.ellipse(16, 12, 9, 5, P["ink"])
        o.ellipse(16, 24, 7, 6, f[0])
        o.ellipse(16, 25, 5, 4, f[1])
        o.ellipse(16, 27, 3, 2.5, f[2])
        o.poly([(12, 24), (14, 16), (16, 23)], f[1])
        o.poly([(17, 23), (19, 15), (21, 24)], f[0])
        o.rect(10, 29, 12, 2, P["wood1"])
    place(t, P, d, shadow=False, outline=False)


# ----------------------------------------------------------- vegetation
@brush
def crowns(t, P, ramp_="leaf", seed=0):
    """Big tree crowns for forests seen from above (seamless in groups)."""
    forest(t, P, ramp_=ramp_, seed=seed)


@brush
def bigcrown(t, P, ramp_="leaf"):
    """Foliage filling the whole tile (a canopy overhead): many small leaf
    clumps, each lit on its upper left, over a dark leafy ground."""
    r = ramp(P, ramp_)
    t.wrap = True
    t.rect(0, 0, SIZE, SIZE, r[1])
    for y in range(SIZE):
        for x in range(SIZE):
            if chance(x, y, 71, 10):
                t.set(x, y, r[0])
    clumps = []
    for row in range(5):
        for col in range(5):
            x = col * 6.4 + (row % 2) * 3.2 + (noise(col, row, 72) % 3) - 1
            y = row * 6.4 + (noise(col, row, 73) % 3) - 1
            clumps.append((y, x))
    for y, x in sorted(clumps):
        t.ellipse(x, y, 4.2, 3.6, r[1])
        t.ellipse(x - 0.4, y - 0.6, 3.5, 2.9, r[2])
        t.ellipse(x - 1.2, y - 1.4, 1.8, 1.4, r[3])
        t.set(int(x) - 2, int(y) - 2, r[4])
    # sunlight from the top left over the whole crown
    t.wrap = False
    for y in range(SIZE):
        for x in range(SIZE):
            if x + y < 20 and (x + y) % 2 == 0 and t.get(x, y) == r[2]:
                t.set(x, y, r[3])


@brush
def smallbushes(t, P, ramp_="leaf", n=4, seed=0):
    r = ramp(P, ramp_)

    def d(o):
        for i in range(int(n)):
            cx = 5 + noise(i, 1, seed + 7) % 22
            cy = 6 + noise(i, 2, seed + 7) % 21
            o.ellipse(cx, cy, 4, 3.2, r[1])
            o.ellipse(cx - 0.5, cy - 0.8, 3, 2.2, r[2])
            o.set(cx - 1, cy - 2, r[3])
            o.set(cx, cy - 2, r[4])
    place(t, P, d)


@brush
def ferns(t, P, ramp_="leaf", n=4, seed=0, brambles=0):
    r = ramp(P, ramp_)
    for i in range(int(n)):
        cx = 3 + noise(i, 1, seed + 9) % 26
        cy = 6 + noise(i, 2, seed + 9) % 22
        for a in range(-2, 3):
            for k in range(6):
                x = cx + int(round(k * math.sin(a * 0.55)))
                y = cy - int(round(k * math.cos(a * 0.55)))
                t.set(x, y, r[2] if k < 4 else r[3])
                if k % 2 == 0:
                    t.set(x + 1, y, r[1])
        t.set(cx, cy + 1, r[0])
    if int(brambles):
        for i in range(4):
            x = noise(i, 5, seed) % 28
            y = noise(i, 6, seed) % 28
            for k in range(8):
                t.set(x + k, y + int(2 * math.sin(k)), P["wood1"])
            t.set(x + 3, y - 1, P["red2"])
            t.set(x + 6, y + 2, P["magic1"])


@brush
def mushrooms(t, P, stump=1):
    m = ramp(P, "moss")
    w = ramp(P, "wood")
    if int(stump):
        t.ellipse(16, 16, 6, 5, w[1])
        t.ellipse(16, 15.5, 5, 4, w[3])
        t.ring(16, 15.5, 1.5, 2.5, w[1])
        t.ellipse(14, 13, 2.5, 1.5, m[2])
        t.ellipse(19, 18, 2, 1.2, m[2])
    for a in range(0, 360, 40):
        x = int(16 + 11 * math.cos(math.radians(a)))
        y = int(16 + 10 * math.sin(math.radians(a)))
        t.set(x, y + 1, P["stone3"])
        t.hline(x - 1, x + 1, y, P["white"])
        t.set(x, y - 1, P["white"])
        t.set(x + 1, y + 1, P["ink"])


@brush
def log(t, P):
    w, m = ramp(P, "wood"), ramp(P, "moss")

    def d(o):
        o.rect(3, 12, 26, 10, w[2])
        o.hline(3, 28, 12, w[3])
        o.hline(3, 28, 13, w[3])
        o.hline(3, 28, 20, w[1])
        o.hline(3, 28, 21, w[0])
        for x in range(6, 26, 5):
            o.hline(x, x + 2, 16, w[1])
        o.ellipse(28, 17, 3, 5, w[3])
        o.ring(28, 17, 1, 2, w[1])
        o.ellipse(10, 12, 5, 2, m[2])
        o.ellipse(19, 12, 4, 1.5, m[3])
        o.line(6, 12, 4, 8, w[1])
    place(t, P, d)


@brush
def mushroom(t, P):
    r = ramp(P, "red")

    def d(o):
        o.rect(13, 18, 7, 12, P["plaster2"])
        o.vline(13, 18, 29, P["plaster3"])
        o.vline(19, 18, 29, P["plaster0"])
        o.ellipse(16, 13, 14, 9, r[1])
        o.ellipse(15, 12, 13, 8, r[2])
        o.ellipse(12, 9, 6, 3, r[3])
        for x, y in ((9, 10), (16, 7), (22, 11), (13, 15), (20, 16)):
            o.ellipse(x, y, 2, 1.5, P["white"])
    place(t, P, d)


@brush
def oldtree(t, P):
    w, g = ramp(P, "wood"), ramp(P, "leaf")

    def d(o):
        o.ellipse(16, 7, 15, 8, g[1])
        o.ellipse(14, 5, 11, 5, g[2])
        o.ellipse(11, 4, 5, 2, g[3])
        o.rect(9, 10, 14, 16, w[1])
        o.rect(11, 10, 5, 16, w[2])
        o.vline(12, 10, 25, w[3])
        o.vline(19, 12, 24, w[0])
        o.poly([(9, 22), (2, 30), (8, 29), (12, 25)], w[1])
        o.poly([(22, 22), (30, 30), (24, 30), (19, 25)], w[1])
        o.poly([(13, 24), (16, 31), (19, 24)], w[2])
        o.ellipse(16, 17, 2, 3, P["ink"])
    place(t, P, d)


@brush
def shrine(t, P):
    s, m = ramp(P, "stone"), ramp(P, "moss")

    def d(o):
        o.rect(9, 5, 14, 19, s[2])
        o.ellipse(16, 6, 7, 4, s[2])
        o.vline(9, 5, 23, s[3])
        o.ellipse(16, 4, 6, 2.5, m[2])
        o.ellipse(11, 18, 2, 3, m[2])
        o.line(16, 10, 16, 18, s[0])
        o.line(16, 12, 13, 10, s[0])
        o.line(16, 14, 19, 12, s[0])
        o.ellipse(16, 27, 5, 2.5, P["dirt1"])
        o.ellipse(16, 26.5, 3.5, 1.2, P["gold2"])
    place(t, P, d)


@brush
def mossyrock(t, P):
    s, m = ramp(P, "stone"), ramp(P, "moss")

    def d(o):
        o.ellipse(16, 18, 12, 10, s[1])
        o.ellipse(15, 16, 10, 8, s[2])
        o.ellipse(12, 13, 5, 3, s[3])
        o.ellipse(16, 10, 8, 3, m[2])
        o.ellipse(14, 9, 4, 1.5, m[3])
        o.line(19, 16, 23, 23, s[0])
    place(t, P, d)


@brush
def planter(t, P):
    s = ramp(P, "stone")

    def d(o):
        _box(o, 3, 12, 26, 17, s)
        o.hline(3, 28, 13, s[4])
        o.rect(5, 8, 22, 6, P["dirt1"])
        for i, x in enumerate(range(6, 27, 4)):
            o.set(x, 11, P["leaf2"])
            o.set(x + 1, 12, P["leaf1"])
            c = [P["red2"], P["gold2"]][i % 2]
            o.ellipse(x + 0.5, 8.5, 2, 2, c)
            o.set(x, 8, P["white"] if i % 2 else P["gold3"])
    place(t, P, d)


@brush
def pottedplant(t, P):
    g = ramp(P, "leaf")
    c = ramp(P, "rdirt")

    def d(o):
        o.poly([(10, 20), (22, 20), (20, 30), (12, 30)], c[2])
        o.hline(9, 22, 20, c[3])
        o.vline(12, 21, 29, c[3])
        for a in range(-3, 4):
            x1 = 16 + a * 4
            y1 = 5 + abs(a) * 3
            o.line(16, 19, x1, y1, g[1])
            o.ellipse(x1, y1, 2.5, 2, g[2])
            o.set(x1 - 1, y1 - 1, g[3])
    place(t, P, d)


@brush
def wardrobe(t, P, ramp_="wood"):
    r = ramp(P, ramp_)

    def d(o):
        _box(o, 3, 1, 26, 30, r)
        o.rect(3, 1, 26, 3, r[3])
        _box(o, 5, 5, 11, 23, r)
        _box(o, 16, 5, 11, 23, r)
        o.frame(7, 7, 7, 19, r[1])
        o.frame(18, 7, 7, 19, r[1])
        o.rect(14, 15, 1, 3, P["gold2"])
        o.rect(17, 15, 1, 3, P["gold2"])
        o.rect(5, 28, 3, 3, r[0])
        o.rect(24, 28, 3, 3, r[0])
    place(t, P, d, shadow=False)


@brush
def roundtable(t, P, cloth="mwhite"):
    c, w = ramp(P, cloth), ramp(P, "wood")
    f = ramp(P, "fire")

    def d(o):
        o.rect(14, 26, 4, 4, w[1])
        o.ellipse(16, 16, 13, 12, c[1])
        o.ellipse(16, 15, 13, 11, c[3])
        o.ellipse(13, 12, 7, 5, c[4])
        for a in range(0, 360, 30):
            x = 16 + 13 * math.cos(math.radians(a))
            y = 15 + 11 * math.sin(math.radians(a))
            if y > 15:
                o.set(int(x), int(y) + 1, c[1])
        o.rect(15, 9, 3, 7, P["white"])
        o.vline(17, 9, 15, c[1])
        o.ellipse(16, 6.5, 1.5, 2.5, f[1])
        o.set(16, 7, f[2])
        o.ellipse(16, 16, 3, 1.2, P["gold1"])
    place(t, P, d)


@brush
def crates(t, P):
    w = ramp(P, "wood")

    def d(o):
        _box(o, 2, 10, 14, 14, w)
        o.line(3, 11, 14, 22, w[1])
        _box(o, 8, 1, 12, 11, w)
        o.line(9, 2, 18, 10, w[1])
        o.ellipse(23, 19, 7, 10, w[1])
        o.ellipse(22, 19, 6, 9, w[2])
        o.vline(20, 11, 27, w[3])
        for y in (13, 25):
            o.hline(17, 29, y, P["stone1"])
    place(t, P, d)


@brush
def stall(t, P):
    w = ramp(P, "wood")

    def d(o):
        o.rect(3, 12, 2, 18, w[1])
        o.rect(27, 12, 2, 18, w[1])
        for x in range(1, 31):
            c = P["red2"] if (x // 5) % 2 == 0 else P["white"]
            o.vline(x, 2, 11, c)
            if x % 5 in (1, 2, 3):
                o.set(x, 12, shade(c, 0.85))
        o.hline(1, 30, 2, P["red3"])
        _box(o, 2, 19, 28, 10, w)
        for i, (x, c) in enumerate(((7, "fire1"), (12, "red2"), (17, "gold2"), (22, "leaf2"), (26, "fire1"))):
            o.ellipse(x, 18, 2.4, 2.2, P[c])
            o.set(x - 1, 17, shade(P[c], 1.5))
    place(t, P, d)


@brush
def haystack(t, P):
    s = ramp(P, "straw")
    w = ramp(P, "wood")

    def d(o):
        o.ellipse(14, 18, 12, 11, s[1])
        o.ellipse(13, 16, 11, 10, s[2])
        o.ellipse(10, 12, 5, 4, s[3])
        for i in range(16):
            x = 4 + noise(i, 1, 5) % 20
            y = 8 + noise(i, 2, 5) % 18
            if o.get(x, y) is not None:
                o.line(x, y, x + 2, y + 1, s[0] if i % 2 else s[4])
        o.line(22, 4, 28, 28, w[2])
        o.line(23, 4, 29, 28, w[1])
        o.line(20, 4, 24, 2, P["stone3"])
        o.vline(20, 1, 4, P["stone3"])
        o.vline(22, 0, 3, P["stone3"])
        o.vline(24, 0, 2, P["stone3"])
    place(t, P, d)


@brush
def wellroof(t, P):
    s, w = ramp(P, "stone"), ramp(P, "wood")
    rf = ramp(P, "roof")

    def d(o):
        o.ellipse(16, 22, 12, 8, s[2])
        o.ellipse(16, 21, 12, 7, s[3])
        o.ellipse(16, 21, 8, 4.5, P["ink"])
        o.ellipse(16, 22, 6, 2.5, P["water0"])
        o.rect(5, 8, 2, 15, w[1])
        o.rect(25, 8, 2, 15, w[1])
        o.poly([(16, 0), (31, 9), (1, 9)], rf[2])
        o.poly([(16, 0), (16, 9), (1, 9)], rf[3])
        o.hline(1, 30, 9, rf[0])
        o.vline(16, 10, 15, P["stone1"])
        o.rect(14, 15, 5, 4, w[2])
        o.hline(14, 18, 15, w[3])
    place(t, P, d)


@brush
def signpost(t, P):
    w = ramp(P, "wood")

    def d(o):
        o.rect(15, 6, 3, 24, w[1])
        o.vline(15, 6, 29, w[2])
        o.poly([(4, 7), (22, 7), (26, 10), (22, 13), (4, 13)], w[3])
        o.hline(4, 22, 7, w[4])
        o.hline(7, 19, 10, w[1])
        o.poly([(28, 15), (10, 15), (6, 18), (10, 21), (28, 21)], w[2])
        o.hline(10, 27, 15, w[3])
        o.hline(12, 24, 18, w[0])
    place(t, P, d)


@brush
def armour(t, P):
    s = ramp(P, "stone")

    def d(o):
        _box(o, 8, 26, 16, 5, s)
        o.ellipse(16, 6, 4.5, 5, s[3])
        o.hline(13, 19, 6, P["ink"])
        o.rect(15, 0, 2, 2, P["red2"])
        o.rect(10, 11, 12, 10, s[3])
        o.vline(11, 11, 20, s[4])
        o.hline(10, 21, 16, s[1])
        o.ellipse(9, 12, 3, 2.5, s[2])
        o.ellipse(23, 12, 3, 2.5, s[2])
        o.rect(12, 21, 3, 6, s[2])
        o.rect(17, 21, 3, 6, s[1])
        o.vline(26, 2, 28, P["wood2"])
        o.vline(27, 2, 28, P["wood1"])
        o.poly([(26.5, -1), (29, 4), (24, 4)], s[4])
        o.rect(22, 14, 4, 3, s[2])
    place(t, P, d)


@brush
def robedstatue(t, P, ramp_="ruin"):
    r = ramp(P, ramp_)

    def d(o):
        _box(o, 6, 25, 20, 6, r)
        o.poly([(16, 9), (24, 25), (8, 25)], r[2])
        o.poly([(16, 9), (16, 25), (8, 25)], r[3])
        o.ellipse(16, 7, 4, 4.5, r[3])
        o.ellipse(15, 5, 3, 2.5, r[4])
        o.vline(16, 11, 24, r[1])
        o.vline(22, 0, 18, r[4])        # the sword held upright
        o.vline(23, 0, 18, r[2])
        o.hline(20, 25, 14, r[1])
        o.rect(21, 15, 3, 3, r[1])
    place(t, P, d)


@brush
def gargoyle(t, P, ramp_="stone"):
    r = ramp(P, ramp_)

    def d(o):
        _box(o, 6, 24, 20, 7, r)
        o.poly([(3, 6), (12, 12), (10, 20)], r[1])
        o.poly([(29, 6), (20, 12), (22, 20)], r[1])
        o.ellipse(16, 17, 7, 7, r[2])
        o.ellipse(16, 9, 5, 4.5, r[2])
        o.poly([(12, 6), (11, 1), (14, 5)], r[3])
        o.poly([(20, 6), (21, 1), (18, 5)], r[3])
        o.set(14, 9, P["red2"])
        o.set(18, 9, P["red2"])
        o.hline(14, 18, 12, P["ink"])
        o.ellipse(14, 15, 2, 3, r[3])
    place(t, P, d)


@brush
def brazier(t, P, fire="jade"):
    f = ramp(P, fire)
    s = ramp(P, "stone")

    def d(o):
        o.line(9, 30, 13, 20, s[0])
        o.line(23, 30, 19, 20, s[0])
        o.vline(16, 20, 30, s[0])
        o.ellipse(16, 18, 10, 4, s[1])
        o.ellipse(16, 17, 9, 3, s[0])
        o.ellipse(16, 11, 7, 8, f[0])
        o.ellipse(16, 12, 5, 6, f[1])
        o.ellipse(16, 14, 3, 3.5, f[2])
        o.set(16, 15, f[3])
        o.poly([(11, 12), (13, 2), (15, 10)], f[1])
        o.poly([(17, 9), (20, 1), (21, 12)], f[1])
    place(t, P, d)


@brush
def darkthrone(t, P):
    k, r = ramp(P, "mblack"), ramp(P, "red")

    def d(o):
        o.poly([(1, 3), (8, 8), (7, 15), (3, 12)], k[1])
        o.poly([(31, 3), (24, 8), (25, 15), (29, 12)], k[1])
        o.rect(8, 2, 16, 20, k[1])
        o.poly([(8, 3), (11, -1), (13, 3), (16, -1), (19, 3), (21, -1), (24, 3)], k[2])
        o.rect(10, 5, 12, 15, k[2])
        o.vline(11, 5, 19, k[3])
        o.ellipse(16, 8, 2, 2, P["red3"])
        o.rect(5, 15, 4, 13, k[2])
        o.rect(23, 15, 4, 13, k[1])
        _box(o, 9, 19, 14, 8, r)
        o.rect(6, 27, 20, 3, k[1])
        o.hline(6, 25, 27, P["vio2"])
    place(t, P, d)


@brush
def skullbanner(t, P):
    c, k = ramp(P, "red"), ramp(P, "mblack")

    def d(o):
        o.hline(8, 23, 2, k[3])
        o.rect(10, 3, 12, 22, c[1])
        o.vline(10, 3, 24, c[2])
        o.poly([(10, 24), (22, 24), (16, 30)], c[1])
        o.ellipse(16, 12, 3.5, 3.2, k[1])
        o.rect(14, 14, 5, 3, k[1])
        o.set(15, 12, c[3])
        o.set(17, 12, c[3])
        o.line(12, 10, 11, 6, k[1])
        o.line(20, 10, 21, 6, k[1])
    place(t, P, d, shadow=False)


@brush
def spikes(t, P):
    s = ramp(P, "stone")

    def d(o):
        for row, y in enumerate((10, 20, 30)):
            for x in range(2 + (row % 2) * 5, 30, 10):
                o.poly([(x, y), (x + 3, y - 9), (x + 6, y)], s[2])
                o.line(x + 3, y - 8, x + 1, y - 1, s[4])
                o.hline(x, x + 6, y - 1, s[0])
    place(t, P, d)


@brush
def stainedglass(t, P, ramp_="dark", glass="red"):
    r, g = ramp(P, ramp_), ramp(P, glass)

    def d(o):
        o.poly([(8, 26), (8, 12), (16, 3), (24, 12), (24, 26)], r[3])
        o.poly([(10, 25), (10, 13), (16, 6), (22, 13), (22, 25)], g[1])
        o.poly([(11, 14), (16, 8), (16, 14)], g[3])
        o.vline(16, 7, 24, r[0])
        o.hline(10, 21, 17, r[0])
        o.rect(12, 19, 3, 4, g[2])
        o.rect(7, 26, 18, 3, r[4])
    place(t, P, d, shadow=False)


@brush
def darkpillar(t, P):
    k = ramp(P, "mblack")
    v = ramp(P, "vio")

    def d(o):
        o.rect(6, 0, 20, 4, k[3])
        o.hline(6, 25, 0, k[4])
        o.rect(9, 4, 14, 23, k[2])
        o.vline(10, 4, 26, k[3])
        o.vline(11, 4, 26, k[4])
        o.vline(20, 4, 26, k[1])
        o.rect(9, 13, 14, 4, v[1])
        o.hline(9, 22, 13, v[3])
        o.ellipse(16, 15, 2, 2, v[4])
        o.rect(6, 27, 20, 4, k[2])
        o.hline(6, 25, 27, k[3])
    place(t, P, d)


@brush
def crystals(t, P, ramp_="glow"):
    r = ramp(P, ramp_)

    def d(o):
        for x, y, hgt, w in ((9, 28, 18, 4), (17, 29, 24, 5), (24, 28, 15, 4), (13, 29, 11, 3)):
            o.poly([(x - w, y), (x - w, y - hgt + w), (x, y - hgt), (x + w, y - hgt + w), (x + w, y)], r[1])
            o.poly([(x - w + 1, y - 1), (x - w + 1, y - hgt + w), (x, y - hgt + 1), (x, y - 1)], r[2])
            o.vline(x - w + 2, y - hgt + w, y - 3, r[3])
    place(t, P, d)
    t.set(8, 6, P["glow3"])
    t.set(26, 9, P["glow3"])


@brush
def pit(t, P, ramp_="cave"):
    r = ramp(P, ramp_)

    def d(o):
        pts = [(16 + (13 - noise(a, 0, 4) % 3) * math.cos(a * math.pi / 8),
                16 + (12 - noise(a, 1, 4) % 3) * math.sin(a * math.pi / 8)) for a in range(16)]
        o.poly(pts, r[1])
        inner = [(16 + (x - 16) * 0.8, 17 + (y - 16) * 0.8) for x, y in pts]
        o.poly(inner, P["black"])
        o.hline(6, 26, 8, r[3])
    place(t, P, d, shadow=False)


@brush
def minesupport(t, P):
    w = ramp(P, "wood")

    def d(o):
        for x in (4, 24):
            o.rect(x, 6, 4, 25, w[2])
            o.vline(x, 6, 30, w[3])
            o.vline(x + 3, 6, 30, w[0])
        o.rect(1, 2, 30, 5, w[2])
        o.hline(1, 30, 2, w[3])
        o.hline(1, 30, 6, w[0])
        o.line(8, 7, 12, 11, w[1])
        o.line(23, 7, 19, 11, w[1])
    place(t, P, d)


@brush
def edge_abyss(t, P, ramp_="ruin"):
    """Ruins slab on the top third, jagged rim, abyss below."""
    r = ramp(P, ramp_)
    for x in range(SIZE):
        rim = 10 + (noise(x // 2, 0, 13) % 4)
        for y in range(rim + 1, SIZE):
            t.set(x, y, P["black"])
        t.set(x, rim, P["ink"])
        t.set(x, rim - 1, r[1])
        t.set(x, rim + 1, r[1] if x % 3 == 0 else r[0])
        t.set(x, rim + 2, mix(P["black"], r[0], 0.5))


# --------------------------------------------------------- covers (roofs)
@brush
def archroof(t, P, ramp_="stone", trim=""):
    """Arch roof seen from above, filling the tile: curved stone courses,
    a shadow line where it meets the floor."""
    r = ramp(P, ramp_)
    t.wrap = True
    for y in range(SIZE):
        for x in range(SIZE):
            k = y % 8
            c = [r[3], r[2], r[2], r[2], r[2], r[2], r[1], r[0]][k]
            t.set(x, y, c)
    for y0 in range(0, SIZE, 8):
        off = (y0 // 8 % 2) * 6
        for x in range(off, SIZE + off, 12):
            t.vline(x, y0 + 1, y0 + 6, r[1])
            t.set(x + 1, y0 + 1, r[4])
    t.wrap = False
    if trim:
        v = ramp(P, trim)
        for y in range(SIZE):
            t.set(1, y, v[2])
            t.set(30, y, v[2])
            t.set(2, y, v[1])
            t.set(29, y, v[1])
    t.hline(0, 31, 31, P["ink"])


@brush
def beamroof(t, P):
    """Town gateway roof: shingles with a wooden beam at both ends."""
    from tiles_brush import roof
    roof(t, P, ramp_="roof")
    w = ramp(P, "wood")
    t.wrap = False
    for y0 in (0, 26):
        t.rect(0, y0, 32, 6, w[2])
        t.hline(0, 31, y0, w[3])
        t.hline(0, 31, y0 + 5, w[0])
        for x in range(2, 32, 10):
            t.set(x, y0 + 2, w[0])
            t.set(x + 1, y0 + 3, w[4])


@brush
def overhang(t, P, ramp_="cave"):
    """A rock arch over a passage, seen from above: a slab of rock lighter
    than the walls, whose courses run on across neighbouring arch cells, with
    its underside in shadow and a fringe of small stalactites along the lower
    edge, so the way is seen to go on under it."""
    r = ramp(P, ramp_)
    from tiles_brush import rockface
    rockface(t, P, ramp_=ramp_, seed=9)
    t.wrap = False
    for y in range(SIZE):
        for x in range(SIZE):
            c = t.get(x, y)
            if y < 3:
                c = shade(c, 0.7 + y * 0.12)       # the arch's upper rim
            elif y < 24:
                c = mix(c, r[3], 0.08)              # its sunlit top, a little lighter than the walls
            else:
                c = shade(c, 0.55 - (y - 24) * 0.06)  # the underside, darkening into the passage
            t.set(x, y, c)
    # stalactites hanging from the rim
    for x in range(0, SIZE, 4):
        length = 2 + noise(x, 3, 9) % 4
        for dy in range(length):
            for dx in (0, 1) if dy < length - 1 else (0,):
                t.set(x + 1 + dx, 24 + dy, r[1] if dx == 0 else r[0])
    t.hline(0, 31, 0, P["ink"])
    t.hline(0, 31, 31, P["ink"])


# ------------------------------------------------------- overworld symbols
@brush
def townicon(t, P):
    rf, wl = ramp(P, "roof"), ramp(P, "plaster")
    s = ramp(P, "cstone")

    def house(o, x, y, w, h):
        o.rect(x, y + h // 2, w, h - h // 2, wl[2])
        o.vline(x, y + h // 2, y + h - 1, wl[3])
        o.rect(x + w // 2 - 1, y + h - 4, 3, 4, P["wood1"])
        o.poly([(x - 1, y + h // 2 + 1), (x + w / 2, y - 1), (x + w + 1, y + h // 2 + 1)], rf[2])
        o.poly([(x - 1, y + h // 2 + 1), (x + w / 2, y - 1), (x + w / 2, y + h // 2 + 1)], rf[3])

    def d(o):
        o.rect(1, 22, 30, 7, s[2])
        for x in range(1, 31, 4):
            o.rect(x, 20, 2, 2, s[2])
        o.hline(1, 30, 22, s[3])
        o.hline(1, 30, 28, s[1])
        o.rect(13, 23, 6, 6, P["ink"])
        house(o, 3, 9, 10, 13)
        house(o, 19, 8, 10, 14)
        house(o, 11, 2, 10, 14)
    place(t, P, d)


@brush
def villageicon(t, P):
    th, w = ramp(P, "straw"), ramp(P, "wood")

    def hut(o, x, y):
        o.rect(x + 1, y + 7, 10, 7, w[2])
        o.vline(x + 1, y + 7, y + 13, w[3])
        o.rect(x + 5, y + 10, 2, 4, P["ink"])
        o.poly([(x - 1, y + 8), (x + 6, y), (x + 13, y + 8)], th[2])
        o.poly([(x - 1, y + 8), (x + 6, y), (x + 6, y + 8)], th[3])
        o.hline(x - 1, x + 12, y + 8, th[0])

    def d(o):
        hut(o, 2, 14)
        hut(o, 14, 5)
        o.rect(24, 22, 2, 6, w[1])
        o.ellipse(25, 19, 5, 5, P["leaf1"])
        o.ellipse(24, 18, 4, 4, P["leaf2"])
        o.set(23, 16, P["leaf3"])
    place(t, P, d)


@brush
def castleicon(t, P, ramp_="mwhite", cone="blue"):
    r, c = ramp(P, ramp_), ramp(P, cone)

    def tower(o, x, y, h):
        o.rect(x, y, 6, h, r[2])
        o.vline(x, y, y + h - 1, r[4])
        o.vline(x + 5, y, y + h - 1, r[0])
        o.poly([(x - 1, y + 1), (x + 3, y - 7), (x + 7, y + 1)], c[2])
        o.poly([(x - 1, y + 1), (x + 3, y - 7), (x + 3, y + 1)], c[3])
        o.rect(x + 2, y + 3, 2, 3, P["ink"])

    def d(o):
        o.rect(4, 16, 24, 14, r[2])
        o.hline(4, 27, 16, r[4])
        o.vline(27, 16, 29, r[0])
        for x in range(4, 28, 4):
            o.rect(x, 14, 2, 2, r[2])
        o.rect(13, 22, 6, 8, P["ink"])
        o.ellipse(16, 22, 3, 2.5, P["ink"])
        tower(o, 2, 13, 17)
        tower(o, 24, 13, 17)
        tower(o, 13, 8, 9)
        o.vline(16, 0, 4, P["ink"])
        o.rect(17, 0, 4, 3, P["red2"])
    place(t, P, d)


@brush
def darkcastleicon(t, P):
    k, v = ramp(P, "mblack"), ramp(P, "vio")

    def spire(o, x, y, h):
        o.rect(x, y, 6, h, k[2])
        o.vline(x, y, y + h - 1, k[3])
        o.poly([(x - 1, y + 1), (x + 3, y - 12), (x + 7, y + 1)], v[1])
        o.line(x + 3, y - 11, x, y, v[2])

    def d(o):
        o.rect(5, 15, 22, 15, k[1])
        o.hline(5, 26, 15, k[3])
        for x in range(5, 27, 4):
            o.poly([(x, 15), (x + 1, 12), (x + 2, 15)], k[2])
        o.rect(13, 22, 6, 8, P["black"])
        o.poly([(13, 22), (16, 18), (19, 22)], P["black"])
        spire(o, 2, 13, 17)
        spire(o, 24, 13, 17)
        o.rect(15, 9, 3, 4, P["red2"])
        o.set(15, 9, P["red4"])
    place(t, P, d)


@brush
def caveicon(t, P):
    r = ramp(P, "rock")

    def d(o):
        o.poly([(0, 30), (5, 10), (12, 3), (21, 4), (28, 11), (31, 30)], r[1])
        o.poly([(1, 29), (6, 11), (12, 4), (18, 5), (14, 29)], r[2])
        o.line(12, 4, 7, 13, r[3])
        o.line(13, 6, 10, 10, r[3])
        o.rect(10, 18, 12, 12, P["ink"])
        o.ellipse(16, 18, 6, 5, P["ink"])
        o.ellipse(16, 24, 4, 5, P["black"])
        o.hline(0, 31, 30, r[0])
    place(t, P, d, shadow=False)


@brush
def foresticon(t, P):
    g, w = ramp(P, "leaf"), ramp(P, "wood")

    def d(o):
        o.poly([(13, 31), (15, 14), (17, 14), (19, 31)], P["dirt1"])
        o.rect(14, 12, 4, 5, P["ink"])
        for x in (7, 25):
            o.rect(x - 1, 22, 3, 9, w[1])
            for top, bot, half in ((1, 10, 5), (5, 16, 7), (10, 23, 8)):
                o.poly([(x, top), (x + half, bot), (x - half, bot)], g[1])
                o.poly([(x, top + 1), (x - half + 2, bot - 1), (x, bot - 1)], g[2])
    place(t, P, d)


@brush
def groveicon(t, P):
    g = ramp(P, "leaf")
    w = ramp(P, "glow")

    def d(o):
        o.ellipse(16, 18, 7, 5, w[1])
        o.ellipse(15, 17, 5, 3, w[2])
        o.set(13, 16, w[3])
        for a in range(0, 360, 60):
            x = 16 + 12 * math.cos(math.radians(a - 90))
            y = 16 + 11 * math.sin(math.radians(a - 90))
            o.ellipse(x, y, 4.2, 4, g[2])
            o.ellipse(x - 1, y - 1, 2.4, 2, g[4])
    place(t, P, d)


@brush
def ruinsicon(t, P):
    r = ramp(P, "stone")

    def d(o):
        o.rect(9, 14, 14, 12, r[3])
        o.rect(11, 16, 10, 9, P["ink"])
        for k in range(3):
            o.hline(11, 20, 17 + k * 3, r[1])
        for x, h in ((3, 20), (26, 14)):
            o.rect(x, 28 - h, 5, h, r[3])
            o.vline(x, 28 - h, 27, r[4])
            o.poly([(x, 28 - h), (x + 2, 26 - h), (x + 5, 29 - h)], r[3])
        o.rect(3, 28, 8, 3, r[2])
        o.rect(22, 28, 8, 3, r[2])
        o.rect(14, 4, 4, 6, r[2])
        o.hline(12, 19, 11, r[2])
    place(t, P, d)


@brush
def arrow(t, P, colour="white"):
    c = P[colour]
    for k in range(6):
        t.hline(10 + k, 21 - k, 18 - k, c)
    t.rect(14, 18, 4, 7, c)


@brush
def threshold(t, P, wall="plaster"):
    """A doorway at the foot of a wall: dark opening, stone sill, doormat."""
    r = ramp(P, wall)
    t.rect(0, 0, 32, 14, r[2])
    t.hline(0, 31, 0, ramp(P, "wood")[1])
    t.rect(8, 0, 16, 14, P["ink"])
    t.rect(6, 14, 20, 3, P["stone3"])
    t.hline(6, 25, 16, P["stone1"])
    m = ramp(P, "wood")
    t.rect(9, 19, 14, 8, m[1])
    t.frame(9, 19, 14, 8, m[0])
    for x in range(11, 21, 2):
        t.vline(x, 20, 25, m[2])


@brush
def secretpassage(t, P):
    pts = [(8, 30), (6, 20), (9, 12), (13, 8), (17, 10), (22, 7), (25, 14), (24, 22), (26, 30)]
    t.poly(pts, P["black"])
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        t.line(x0, y0, x1, y1, P["dark3"])
    for x, y in ((4, 28), (27, 26), (10, 29)):
        t.rect(x, y, 2, 2, P["dark2"])


@brush
def boardwalk(t, P, ramp_="wood"):
    """Plank walkway laid on the ground, boards running up-down with dark
    gaps; the ground shows at both sides."""
    r = ramp(P, ramp_)
    for b in range(4):
        x0 = 4 + b * 6
        tone = [r[1], mix(r[1], r[2], 0.5), r[2]][noise(b, 0, 3) % 3]
        t.rect(x0, 0, 5, SIZE, tone)
        t.vline(x0, 0, 31, mix(tone, r[3], 0.5))
        t.vline(x0 + 5, 0, 31, P["ink"])
        for y in (noise(b, 1, 3) % 32, (noise(b, 1, 3) + 16) % 32):
            t.hline(x0, x0 + 4, y, r[0])
            t.set(x0 + 2, (y + 3) % 32, r[0])
    t.vline(3, 0, 31, P["ink"])


@brush
def carving(t, P, ramp_="rwall"):
    """A carved meander band across the middle of an old wall face."""
    r = ramp(P, ramp_)
    t.rect(0, 13, SIZE, 7, r[1])
    t.hline(0, 31, 12, r[3])
    t.hline(0, 31, 20, r[0])
    for x0 in range(0, SIZE, 8):
        t.hline(x0, x0 + 5, 14, r[3])
        t.vline(x0 + 5, 14, 18, r[3])
        t.hline(x0 + 2, x0 + 5, 18, r[3])
        t.vline(x0 + 2, 16, 18, r[3])
        t.vline(x0, 14, 18, r[3])
