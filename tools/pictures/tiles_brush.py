"""Tile brushes: small parametric drawing routines that paint one 32 x 32
tile (or one layer of it) onto a Tile canvas.

A brush is called as brush(t, P, **args) where t is the canvas, P the named
palette and args the words written after the brush name in the recipe file.
Ground brushes fill the whole tile and draw in wrap mode so the tile repeats
without seams; object brushes draw on top of what is already there, with a
dark outline and a soft drop shadow.
"""
import math

from tiles_canvas import SIZE, Tile, chance, mix, noise, shade

BRUSHES = {}


def brush(fn):
    BRUSHES[fn.__name__] = fn
    return fn


def ramp(P, name):
    """The shades name0..name4 of a palette ramp; short ramps are extended
    with lighter shades of their last entry."""
    r = [P[f"{name}{i}"] for i in range(5) if f"{name}{i}" in P]
    if not r:
        raise KeyError(f"no colour ramp '{name}' in the tile palette")
    while len(r) < 5:
        r.append(shade(r[-1], 1.35))
    return r


def _seam_free(t):
    t.wrap = True


def _mottle(t, r, seed, lo=1, hi=3, pct=7):
    """Sprinkle single darker and lighter pixels over a ground."""
    for y in range(SIZE):
        for x in range(SIZE):
            n = noise(x, y, seed) % 1000
            if n < pct * 10:
                t.set(x, y, r[lo])
            elif n < pct * 20:
                t.set(x, y, r[hi])


def _patches(t, base, other, seed, cell=8, pct=35):
    """Large soft patches of a second tone (cells of 8 px, wrapped)."""
    n = SIZE // cell
    for y in range(SIZE):
        for x in range(SIZE):
            # blend the four surrounding cell corners (bilinear), wrapped
            fx, fy = x / cell, y / cell
            cx, cy = int(fx), int(fy)
            ax, ay = fx - cx, fy - cy

            def v(i, j):
                return 1.0 if noise((cx + i) % n, (cy + j) % n, seed) % 100 < pct else 0.0
            val = (v(0, 0) * (1 - ax) * (1 - ay) + v(1, 0) * ax * (1 - ay) +
                   v(0, 1) * (1 - ax) * ay + v(1, 1) * ax * ay)
            # ordered dither for a pixel-art look
            thr = ((x & 1) * 2 + (y & 1) * 3 + ((x >> 1) & 1) + ((y >> 1) & 1) * 2) % 8 / 8.0 + 0.06
            t.set(x, y, other if val > thr else base)


# ---------------------------------------------------------------- grounds
@brush
def fill(t, P, colour="black"):
    t.rect(0, 0, SIZE, SIZE, P[colour])


@brush
def grass(t, P, ramp_="grass", seed=0, flowers=0, tufts=20):
    r = ramp(P, ramp_)
    _seam_free(t)
    _patches(t, r[2], mix(r[2], r[3], 0.45), seed + 11)
    # little blades: a dark foot with a light tip
    for i in range(tufts):
        x = noise(i, 1, seed) % SIZE
        y = noise(i, 2, seed) % SIZE
        t.set(x, y, r[1])
        t.set(x + 2, y, r[1])
        t.set(x + 1, y, r[1])
        t.set(x, y - 1, r[3])
        t.set(x + 2, y - 1, r[3])
        t.set(x + 1, y - 2, r[4])
    for i in range(10):
        x = noise(i, 3, seed) % SIZE
        y = noise(i, 4, seed) % SIZE
        t.set(x, y, r[1] if i % 2 else r[3])
    cols = [P["white"], P["gold2"], P["red3"], P["blue4"]]
    for i in range(int(flowers)):
        x = noise(i, 5, seed) % SIZE
        y = noise(i, 6, seed) % SIZE
        c = cols[noise(i, 7, seed) % len(cols)]
        t.set(x, y, P["gold3"])
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            t.set(x + dx, y + dy, c)
        t.set(x + 1, y + 1, r[1])


@brush
def dirt(t, P, ramp_="dirt", seed=0, stones=8):
    r = ramp(P, ramp_)
    _seam_free(t)
    _patches(t, r[2], mix(r[2], r[1], 0.35), seed + 5, pct=30)
    _mottle(t, r, seed, 1, 3, 4)
    for i in range(int(stones)):
        x = noise(i, 1, seed + 9) % SIZE
        y = noise(i, 2, seed + 9) % SIZE
        t.set(x, y, r[3])
        t.set(x + 1, y, r[4])
        t.set(x, y + 1, r[1])
        t.set(x + 1, y + 1, r[1])


@brush
def sand(t, P, seed=0):
    dirt(t, P, ramp_="sand", seed=seed, stones=4)


@brush
def path(t, P, ramp_="dirt", seed=0):
    """Trodden path with a few pebbles set in it."""
    dirt(t, P, ramp_=ramp_, seed=seed, stones=12)


@brush
def cobble(t, P, ramp_="stone", seed=0):
    """Town cobblestones: small rounded stones in wrapped rows."""
    r = ramp(P, ramp_)
    _seam_free(t)
    t.rect(0, 0, SIZE, SIZE, r[1])
    for row in range(4):
        off = (row % 2) * 4
        for col in range(4):
            x0 = col * 8 + off + (noise(col, row, seed) % 2)
            y0 = row * 8
            body = r[2] if noise(col, row, seed + 1) % 3 else mix(r[2], r[3], 0.5)
            t.rect(x0 + 1, y0 + 1, 6, 6, body)
            t.hline(x0 + 2, x0 + 5, y0, body)
            t.hline(x0 + 2, x0 + 5, y0 + 7, r[1])
            t.hline(x0 + 2, x0 + 5, y0 + 1, r[3])
            t.vline(x0 + 1, y0 + 2, y0 + 5, r[3])
            t.hline(x0 + 2, x0 + 6, y0 + 6, mix(r[1], r[2], 0.5))
            t.vline(x0 + 6, y0 + 2, y0 + 6, mix(r[1], r[2], 0.5))
            t.set(x0 + 2, y0 + 2, r[4])


@brush
def flagstone(t, P, ramp_="stone", w=16, h=16, seed=0, cracks=2, stagger=1):
    """Square-cut floor stones; with stagger every other row is shifted
    half a stone."""
    r = ramp(P, ramp_)
    w, h = int(w), int(h)
    _seam_free(t)
    for row in range(SIZE // h):
        off = (row % 2) * (w // 2) * int(stagger)
        for col in range(SIZE // w):
            x0, y0 = col * w + off, row * h
            tone = noise(col, row, seed) % 3
            body = [r[2], mix(r[2], r[3], 0.35), mix(r[2], r[1], 0.25)][tone]
            t.rect(x0, y0, w, h, body)
            t.hline(x0, x0 + w - 1, y0, r[3])
            t.vline(x0, y0, y0 + h - 1, r[3])
            t.hline(x0, x0 + w - 1, y0 + h - 1, r[0])
            t.vline(x0 + w - 1, y0, y0 + h - 1, r[0])
            t.hline(x0 + 1, x0 + w - 2, y0 + h - 2, r[1])
            t.set(x0 + 1, y0 + 1, r[4])
    for y in range(SIZE):
        for x in range(SIZE):
            if chance(x, y, seed + 3, 3) and t.get(x, y) not in (r[0], r[3]):
                t.set(x, y, r[1] if noise(x, y, 4) % 2 else r[3])
    for i in range(int(cracks)):
        x = noise(i, 8, seed) % SIZE
        y = noise(i, 9, seed) % SIZE
        for k in range(4):
            t.set(x + k, y + (k * (i + 1)) % 3, r[0])


@brush
def checker(t, P, a="stone", b="cstone", cell=16):
    """Polished checkerboard floor (marble halls)."""
    ra, rb = ramp(P, a), ramp(P, b)
    cell = int(cell)
    _seam_free(t)
    for cy in range(SIZE // cell):
        for cx in range(SIZE // cell):
            r = ra if (cx + cy) % 2 == 0 else rb
            x0, y0 = cx * cell, cy * cell
            t.rect(x0, y0, cell, cell, r[3])
            t.hline(x0, x0 + cell - 1, y0, r[4])
            t.vline(x0, y0, y0 + cell - 1, r[4])
            t.hline(x0, x0 + cell - 1, y0 + cell - 1, r[1])
            t.vline(x0 + cell - 1, y0, y0 + cell - 1, r[1])
            # a glint in the polish
            t.line(x0 + 3, y0 + 6, x0 + 6, y0 + 3, r[4])


@brush
def planks(t, P, ramp_="wood", seed=0, vertical=0):
    """Wooden floorboards, 8 px wide, joints staggered."""
    r = ramp(P, ramp_)
    _seam_free(t)
    for b in range(4):
        tone = [r[2], mix(r[2], r[3], 0.4), mix(r[2], r[1], 0.2)][noise(b, 0, seed) % 3]
        for i in range(8):
            for j in range(SIZE):
                c = tone
                if i == 0:
                    c = r[3]
                elif i == 7:
                    c = r[0]
                elif (j + noise(b, i, seed) % 9) % 13 == 0 and i in (2, 5):
                    c = r[1]
                x, y = (b * 8 + i, j) if int(vertical) else (j, b * 8 + i)
                t.set(x, y, c)
        joint = (noise(b, 5, seed) % 4) * 8 + b * 5
        for i in range(1, 7):
            x, y = (b * 8 + i, joint) if int(vertical) else (joint, b * 8 + i)
            t.set(x, y, r[0])
        for i in (2, 5):
            x, y = (b * 8 + 3, joint + i) if int(vertical) else (joint + i, b * 8 + 3)
            t.set(x, y, r[1])


@brush
def carpet(t, P, ramp_="red", trim="gold", edges=""):
    """Patterned carpet; edges lists the sides (l r t b) that get a gold trim."""
    r, g = ramp(P, ramp_), ramp(P, trim)
    _seam_free(t)
    t.rect(0, 0, SIZE, SIZE, r[2])
    for y in range(SIZE):
        for x in range(SIZE):
            d = (x + y) % 8
            e = (x - y) % 8
            if d == 0 or e == 0:
                t.set(x, y, r[1])
            if (x % 8 == 4 and y % 8 == 0) or (x % 8 == 0 and y % 8 == 4):
                t.set(x, y, r[3])
    t.wrap = False
    for side in edges:
        for i in range(SIZE):
            for k, c in enumerate((g[1], g[2], g[3], g[1], r[0])):
                if side == "l":
                    t.set(k, i, c)
                elif side == "r":
                    t.set(SIZE - 1 - k, i, c)
                elif side == "t":
                    t.set(i, k, c)
                elif side == "b":
                    t.set(i, SIZE - 1 - k, c)


@brush
def cavefloor(t, P, ramp_="cave", seed=0):
    r = ramp(P, ramp_)
    _seam_free(t)
    _patches(t, r[2], mix(r[2], r[1], 0.55), seed + 2, pct=30)
    _mottle(t, r, seed, 1, 3, 5)
    for i in range(5):
        x = noise(i, 1, seed + 4) % SIZE
        y = noise(i, 2, seed + 4) % SIZE
        t.hline(x, x + 2, y, r[3])
        t.hline(x, x + 2, y + 1, r[1])
        t.set(x + 3, y + 1, r[0])
        t.set(x + 1, y - 1, r[4])


@brush
def water(t, P, ramp_="water", seed=0, deep=0):
    """Open water with wrapped wave glints."""
    r = ramp(P, ramp_)
    _seam_free(t)
    base = r[1] if int(deep) == 0 else mix(r[0], r[1], 0.5)
    _patches(t, base, r[2] if int(deep) == 0 else r[1], seed + 7, pct=35)
    for i in range(7):
        x = noise(i, 1, seed) % SIZE
        y = (noise(i, 2, seed) % 8) * 4 + (i % 2) * 2
        ln = 4 + noise(i, 3, seed) % 4
        t.hline(x, x + ln - 1, y, r[3])
        t.set(x + ln // 2, y, r[4])
        t.set(x - 1, y + 1, r[3])
        t.set(x + ln, y + 1, r[3])
        t.hline(x, x + ln - 1, y + 1, r[0] if int(deep) else r[1])


@brush
def lava(t, P, seed=0):
    r = ramp(P, "lava")
    _seam_free(t)
    _patches(t, r[1], r[2], seed + 3, pct=45)
    for i in range(6):
        x = noise(i, 1, seed) % SIZE
        y = noise(i, 2, seed) % SIZE
        t.ellipse(x, y, 2.2, 1.6, r[3])
        t.set(x, y, P["white"])
    for i in range(8):
        x = noise(i, 3, seed) % SIZE
        y = noise(i, 4, seed) % SIZE
        t.hline(x, x + 3, y, r[0])


# ------------------------------------------------------------ rough ground
@brush
def tallgrass(t, P, ramp_="grass", seed=0):
    """Knee-high grass: dense blades, dark at the roots."""
    r = ramp(P, ramp_)
    _seam_free(t)
    t.rect(0, 0, SIZE, SIZE, r[1])
    for y in range(SIZE):
        for x in range(SIZE):
            if chance(x, y, seed + 1, 12):
                t.set(x, y, r[0])
    for i in range(48):
        x = noise(i, 1, seed) % SIZE
        y = noise(i, 2, seed) % SIZE
        hgt = 4 + noise(i, 3, seed) % 4
        lean = (noise(i, 4, seed) % 3) - 1
        for k in range(hgt):
            c = r[2] if k < hgt - 2 else (r[3] if k < hgt - 1 else r[4])
            t.set(x + (lean if k > hgt // 2 else 0), y - k, c)
        t.set(x + 1, y, r[0])


@brush
def shallows(t, P, ramp_="water", floor="sand", seed=0):
    """Ankle-deep water over a visible bottom, with ripples."""
    w, f = ramp(P, ramp_), ramp(P, floor)
    _seam_free(t)
    lo, hi = mix(w[2], f[2], 0.35), mix(w[3], f[3], 0.3)
    _patches(t, lo, hi, seed + 1, pct=40)
    for y in range(SIZE):
        for x in range(SIZE):
            if chance(x, y, seed + 2, 3):
                t.set(x, y, mix(f[1], w[2], 0.4))
    for i in range(4):
        cx = noise(i, 1, seed) % SIZE
        cy = noise(i, 2, seed) % SIZE
        rr = 3 + noise(i, 3, seed) % 3
        for a in range(-rr, rr + 1):
            t.set(cx + a, cy - (1 if abs(a) < rr - 1 else 0), w[4] if abs(a) < 2 else w[3])


@brush
def swamp(t, P, ramp_="swamp", seed=0):
    """Boggy mud with pools, bubbles and reeds."""
    r = ramp(P, ramp_)
    _seam_free(t)
    _patches(t, r[2], r[1], seed + 3, pct=45)
    _mottle(t, r, seed, 0, 3, 3)
    for i in range(3):
        cx = noise(i, 1, seed) % SIZE
        cy = noise(i, 2, seed) % SIZE
        t.ring(cx, cy, 1.0, 2.0, r[4])
        t.set(cx, cy, r[0])
    for i in range(4):
        x = noise(i, 5, seed) % SIZE
        y = noise(i, 6, seed) % SIZE
        for k in range(5):
            t.set(x, y - k, r[3] if k < 4 else r[4])
        t.set(x + 1, y - 3, r[3])


@brush
def rubble(t, P, ramp_="cave", seed=0):
    """Loose scree and puddles: rough going underground."""
    r = ramp(P, ramp_)
    cavefloor(t, P, ramp_=ramp_, seed=seed)
    for i in range(14):
        x = noise(i, 1, seed + 21) % SIZE
        y = noise(i, 2, seed + 21) % SIZE
        sz = 1 + noise(i, 3, seed) % 2
        t.rect(x, y, sz + 1, sz, r[3])
        t.hline(x, x + sz, y + sz, r[0])
        t.set(x, y, r[4])


# ------------------------------------------------------------------ walls
@brush
def bricks(t, P, ramp_="cstone", bw=16, bh=8, seed=0):
    """Wall face of dressed stone blocks in courses."""
    r = ramp(P, ramp_)
    bw, bh = int(bw), int(bh)
    _seam_free(t)
    for row in range(SIZE // bh):
        off = (row % 2) * (bw // 2)
        for col in range(SIZE // bw):
            x0, y0 = col * bw + off, row * bh
            tone = [r[2], mix(r[2], r[3], 0.3), mix(r[2], r[1], 0.2)][noise(col, row, seed) % 3]
            t.rect(x0, y0, bw, bh, tone)
            t.hline(x0, x0 + bw - 1, y0, r[3])
            t.hline(x0, x0 + bw - 1, y0 + bh - 1, r[0])
            t.vline(x0 + bw - 1, y0, y0 + bh - 1, r[0])
            t.vline(x0, y0 + 1, y0 + bh - 2, mix(r[2], r[3], 0.6))
            t.hline(x0 + 1, x0 + bw - 2, y0 + bh - 2, r[1])
    for y in range(SIZE):
        for x in range(SIZE):
            if chance(x, y, seed + 8, 3) and t.get(x, y) not in (r[0],):
                t.set(x, y, r[1])


@brush
def walltop(t, P, ramp_="cstone", seed=0, edge=""):
    """The top of a thick wall seen from above; edge lists the sides (l r t b)
    where the wall ends, which get a rim."""
    r = ramp(P, ramp_)
    _seam_free(t)
    _patches(t, r[1], mix(r[1], r[2], 0.5), seed + 4, pct=35)
    _mottle(t, r, seed, 0, 2, 3)
    t.wrap = False
    for side in edge:
        for i in range(SIZE):
            for k, c in enumerate((r[0], r[3], r[2])):
                if side == "l":
                    t.set(k, i, c)
                elif side == "r":
                    t.set(SIZE - 1 - k, i, [r[0], r[1], r[1]][k])
                elif side == "t":
                    t.set(i, k, c)
                elif side == "b":
                    t.set(i, SIZE - 1 - k, [r[0], r[1], r[1]][k])


@brush
def battlement(t, P, ramp_="cstone"):
    """Crenellated wall top: merlons along the upper half, face below."""
    r = ramp(P, ramp_)
    bricks(t, P, ramp_=ramp_)
    for m in range(4):
        x0 = m * 8
        t.rect(x0, 0, 5, 6, r[3])
        t.hline(x0, x0 + 4, 0, r[4])
        t.vline(x0 + 4, 0, 5, r[1])
        t.hline(x0, x0 + 4, 6, r[0])
        t.rect(x0 + 5, 0, 3, 6, r[0])


@brush
def rockface(t, P, ramp_="cave", seed=0):
    """Natural rock wall: rough boulders in courses, lit from the top left."""
    r = ramp(P, ramp_)
    _seam_free(t)
    t.rect(0, 0, SIZE, SIZE, r[0])
    rows = [(0, 10), (10, 11), (21, 11)]
    for ri, (y0, hh) in enumerate(rows):
        x = (noise(ri, 0, seed) % 8)
        while x < (noise(ri, 0, seed) % 8) + SIZE:
            w = 9 + noise(x, ri, seed) % 7
            if x + w > (noise(ri, 0, seed) % 8) + SIZE:
                w = (noise(ri, 0, seed) % 8) + SIZE - x
            cx, cy = x + w / 2, y0 + hh / 2
            body = [r[2], mix(r[2], r[1], 0.3), mix(r[2], r[3], 0.25)][noise(x, ri, seed + 1) % 3]
            t.ellipse(cx, cy, w / 2 - 0.3, hh / 2 - 0.3, r[1])
            t.ellipse(cx - 0.5, cy - 0.7, w / 2 - 1.0, hh / 2 - 1.2, body)
            t.ellipse(cx - 1.5, cy - 2.0, w / 4, hh / 5, mix(body, r[3], 0.6))
            t.set(int(cx - 2), int(cy - 2), r[4])
            x += w
    for y in range(SIZE):
        for x in range(SIZE):
            if chance(x, y, seed + 5, 4) and t.get(x, y) != r[0]:
                t.set(x, y, r[1])


@brush
def cliff(t, P, ramp_="rock", top="grass"):
    """Earth cliff face with a grass lip along the top."""
    r, g = ramp(P, ramp_), ramp(P, top)
    rockface(t, P, ramp_=ramp_, seed=3)
    t.wrap = False
    for x in range(SIZE):
        d = 4 + noise(x // 3, 0, 5) % 3
        t.vline(x, 0, d - 1, g[2] if x % 5 else g[3])
        t.set(x, d, g[0])
        if x % 4 == 1:
            t.set(x, d + 1, g[1])


# --------------------------------------------------------- object helpers
def place(t, P, draw, shadow=True, outline=True):
    """Draw an object on its own layer, outline it in ink, drop a soft
    shadow on what lies below and put it on top."""
    o = Tile()
    draw(o)
    inside = [[o.px[y][x] is not None for x in range(SIZE)] for y in range(SIZE)]
    if outline:
        o.outline(P["ink"], lambda x, y: inside[y][x])
    solid = [[o.px[y][x] is not None for x in range(SIZE)] for y in range(SIZE)]
    if shadow:
        for y in range(SIZE):
            for x in range(SIZE):
                sx, sy = x - 2, y - 2
                if not solid[y][x] and 0 <= sx < SIZE and 0 <= sy < SIZE and solid[sy][sx]:
                    c = t.px[y][x]
                    if c is not None:
                        t.px[y][x] = shade(c, 0.62)
    t.paste(o)


def _box(o, x, y, w, h, r, lit=True):
    """A shaded box: top edge light, bottom and right dark."""
    o.rect(x, y, w, h, r[2])
    o.hline(x, x + w - 1, y, r[3])
    if lit:
        o.vline(x, y, y + h - 1, r[3])
    o.hline(x, x + w - 1, y + h - 1, r[1])
    o.vline(x + w - 1, y, y + h - 1, r[1])


# ------------------------------------------------------------ vegetation
@brush
def tree(t, P, ramp_="leaf", trunk="wood", size=12):
    """A single round-crowned tree standing on the ground below it."""
    r, w = ramp(P, ramp_), ramp(P, trunk)
    s = float(size)

    def d(o):
        o.rect(14, 22, 4, 9, w[1])
        o.vline(14, 22, 30, w[2])
        o.hline(12, 19, 30, w[1])
        o.ellipse(16, 14, s, s - 1.5, r[1])
        o.ellipse(15, 13, s - 1.5, s - 3, r[2])
        o.ellipse(13, 10, s - 5, s - 6, r[3])
        for i in range(9):
            x = 6 + noise(i, 1, 3) % 19
            y = 4 + noise(i, 2, 3) % 17
            if o.get(x, y) is not None:
                o.set(x, y, r[4] if y < 13 else r[1])
        for i in range(6):
            x = 8 + noise(i, 4, 3) % 16
            y = 14 + noise(i, 5, 3) % 10
            if o.get(x, y) in (r[2], r[3]):
                o.set(x, y, r[1])
    place(t, P, d)


@brush
def pine(t, P, ramp_="leaf", trunk="wood"):
    """A conifer: three stacked tiers."""
    r, w = ramp(P, ramp_), ramp(P, trunk)

    def d(o):
        o.rect(14, 25, 4, 6, w[1])
        for i, (top, bot, half) in enumerate(((2, 12, 6), (7, 19, 9), (13, 26, 12))):
            o.poly([(16, top), (16 + half, bot), (16 - half, bot)], r[1])
            o.poly([(16, top + 1), (16 + half - 3, bot - 1), (16 - half + 1, bot - 1)], r[2])
            o.line(16, top + 1, 16 - half + 2, bot - 1, r[3])
            o.hline(16 - half + 1, 16 + half - 1, bot - 1, r[0])
    place(t, P, d)


@brush
def forest(t, P, ramp_="leaf", seed=0):
    """Dense canopy: overlapping tree crowns that wrap round the edges."""
    r = ramp(P, ramp_)
    _seam_free(t)
    t.rect(0, 0, SIZE, SIZE, r[0])
    crowns = [(8, 6), (24, 5), (0, 18), (16, 17), (8, 28), (24, 29)]
    for i, (cx, cy) in enumerate(crowns):
        cx += noise(i, 1, seed) % 3 - 1
        cy += noise(i, 2, seed) % 3 - 1
        t.ellipse(cx, cy, 8.5, 7.5, r[0])
        t.ellipse(cx, cy - 0.5, 7.8, 6.8, r[1])
        t.ellipse(cx - 0.6, cy - 1.2, 6.5, 5.6, r[2])
        t.ellipse(cx - 2.0, cy - 2.6, 3.6, 2.8, r[3])
        t.set(cx - 3, cy - 4, r[4])
        t.set(cx - 1, cy - 4, r[4])
        t.set(cx + 3, cy + 2, r[1])
        t.set(cx - 4, cy + 1, r[1])


@brush
def treecrown(t, P, ramp_="leaf", seed=0):
    """A tree crown the hero walks under (covering cell): canopy with a
    glimpse of trunk and ground."""
    forest(t, P, ramp_=ramp_, seed=seed + 31)


@brush
def bush(t, P, ramp_="leaf", berries=0):
    r = ramp(P, ramp_)

    def d(o):
        o.ellipse(16, 19, 12, 9, r[1])
        o.ellipse(11, 16, 7, 6, r[2])
        o.ellipse(21, 16, 7, 6, r[2])
        o.ellipse(16, 13, 6, 5, r[2])
        o.ellipse(10, 14, 3, 2.4, r[3])
        o.ellipse(16, 11, 3, 2.2, r[3])
        o.ellipse(21, 14, 3, 2.2, r[3])
        if int(berries):
            for x, y in ((9, 19), (15, 17), (22, 20), (19, 13), (12, 23)):
                o.set(x, y, P["red2"])
                o.set(x, y - 1, P["red4"])
    place(t, P, d)


@brush
def flowerbed(t, P, colour="red"):
    c = ramp(P, colour)
    g = ramp(P, "leaf")

    def d(o):
        _box(o, 2, 6, 28, 22, ramp(P, "wood"))
        o.rect(4, 8, 24, 17, P["dirt1"])
        for i in range(12):
            x = 6 + (i % 4) * 6 + (i // 4) % 2 * 2
            y = 10 + (i // 4) * 5
            o.set(x, y + 1, g[2])
            o.set(x + 1, y + 2, g[1])
            o.set(x, y, c[3])
            o.set(x + 1, y, c[2])
            o.set(x - 1, y, c[2])
            o.set(x, y - 1, c[2])
            o.set(x, y + 0, P["gold3"])
    place(t, P, d)


# ------------------------------------------------------------ landforms
@brush
def mountain(t, P, ramp_="rock", snow=0, seed=0):
    """A mountain peak with a lit west face and a shaded east face."""
    r = ramp(P, ramp_)

    def d(o):
        peak = 15 + noise(0, 0, seed) % 3
        o.poly([(peak, 2), (31, 30), (1, 30)], r[1])
        o.poly([(peak, 2), (peak + 2, 30), (1, 30)], r[2])
        o.poly([(peak, 3), (peak - 2, 16), (peak - 7, 28), (6, 28)], r[3])
        # ridges and gullies
        o.line(peak, 3, peak + 6, 18, r[0])
        o.line(peak + 4, 13, peak + 10, 28, r[0])
        o.line(peak - 3, 12, peak - 6, 22, r[1])
        o.line(peak + 1, 10, peak + 1, 28, r[1])
        o.hline(1, 30, 30, r[0])
        if int(snow):
            o.poly([(peak, 2), (peak + 5, 11), (peak + 2, 9), (peak, 12),
                    (peak - 2, 9), (peak - 5, 11)], P["snow"])
            o.line(peak, 3, peak + 5, 11, P["ice1"])
    place(t, P, d, shadow=False)


@brush
def hills(t, P, ramp_="grass", earth="dirt"):
    """Low rolling hills: broad grassy humps lit from the top left, with a
    shaded earthy foot."""
    r, e = ramp(P, ramp_), ramp(P, earth)

    def d(o):
        for cx, cy, rx, ry in ((21, 12, 10, 6.5), (11, 23, 11, 7)):
            o.ellipse(cx, cy, rx, ry, mix(r[1], e[1], 0.5))
            o.ellipse(cx - 0.5, cy - 1.2, rx - 0.8, ry - 1.2, r[2])
            o.ellipse(cx - 2.5, cy - 2.6, rx - 4, ry - 3.6, r[3])
            o.ellipse(cx - 4, cy - 3.6, rx - 8, ry - 5.5, r[4])
            for k in range(-3, 4):
                o.set(int(cx + k * 2.5), int(cy + ry - 2), r[1])
    place(t, P, d, outline=False)


@brush
def strata(t, P, ramp_="rock", seed=0):
    """Cliff face of layered rock: wavy ledges, each lit along its top and
    shaded at its foot, split here and there by vertical cracks."""
    r = ramp(P, ramp_)
    _seam_free(t)
    bands = [0, 11, 21, 32]

    def band_at(x, y):
        for i in range(3):
            top = bands[i] + round(1.6 * math.sin((x + i * 11) * 2 * math.pi / 32))
            bot = bands[i + 1] + round(1.6 * math.sin((x + (i + 1) * 11) * 2 * math.pi / 32))
            if i == 2:
                bot = 32 + round(1.6 * math.sin(x * 2 * math.pi / 32))
            yy = y if y >= top or i else y + 32
            if top <= yy < bot:
                return i, yy - top, bot - top
        return 0, 0, 11

    for y in range(SIZE):
        for x in range(SIZE):
            i, d, h = band_at(x, y)
            body = [r[2], mix(r[2], r[1], 0.3), mix(r[2], r[3], 0.2)][i]
            c = body
            if d == 0:
                c = r[0]
            elif d == 1:
                c = r[4]
            elif d == 2:
                c = r[3]
            elif d >= h - 2:
                c = r[1]
            t.set(x, y, c)
    for i in range(3):
        for k in range(2):
            x = noise(i, k, seed) % SIZE
            y0 = bands[i] + 3
            for y in range(y0, y0 + 5 + noise(i, k, seed + 1) % 3):
                t.set(x, y, r[0])
                t.set(x + 1, y, r[3])
    for y in range(SIZE):
        for x in range(SIZE):
            if chance(x, y, seed + 2, 4) and t.get(x, y) not in (r[0], r[4]):
                t.set(x, y, r[1] if noise(x, y, 1) % 2 else r[3])


@brush
def boulder(t, P, ramp_="rock"):
    r = ramp(P, ramp_)

    def d(o):
        o.ellipse(16, 18, 12, 10, r[1])
        o.ellipse(14, 16, 10, 8, r[2])
        o.ellipse(11, 12, 5, 3.5, r[3])
        o.set(9, 11, r[4])
        o.line(18, 14, 22, 22, r[0])
        o.line(8, 20, 13, 24, r[1])
    place(t, P, d)


@brush
def stalagmite(t, P, ramp_="cave"):
    r = ramp(P, ramp_)

    def d(o):
        o.poly([(12, 2), (20, 29), (4, 29)], r[1])
        o.poly([(12, 3), (13, 28), (5, 28)], r[2])
        o.line(11, 6, 7, 26, r[3])
        o.poly([(24, 12), (30, 30), (18, 30)], r[1])
        o.poly([(24, 13), (24, 29), (19, 29)], r[2])
        o.line(23, 15, 20, 28, r[3])
    place(t, P, d)


# ---------------------------------------------------------------- roofs
@brush
def roof(t, P, ramp_="roof", part="body"):
    """Tiled roof. part: body (repeats everywhere), ridge (top row),
    eave (bottom row, overhanging edge with a dark shadow line)."""
    r = ramp(P, ramp_)
    _seam_free(t)
    t.rect(0, 0, SIZE, SIZE, r[2])
    for row in range(SIZE // 6 + 1):
        y0 = row * 6 - 2
        off = (row % 2) * 4
        t.hline(0, SIZE - 1, y0 + 5, r[0])
        t.hline(0, SIZE - 1, y0 + 4, r[1])
        t.hline(0, SIZE - 1, y0, r[3])
        for x in range(off, SIZE + off, 8):
            t.vline(x, y0, y0 + 4, r[1])
            t.set(x + 1, y0 + 1, r[4])
    t.wrap = False
    if part == "ridge":
        t.rect(0, 0, SIZE, 5, r[1])
        t.hline(0, SIZE - 1, 1, r[3])
        t.hline(0, SIZE - 1, 4, r[0])
        for x in range(0, SIZE, 4):
            t.set(x, 2, r[4])
    elif part == "eave":
        t.rect(0, 26, SIZE, 6, r[1])
        t.hline(0, SIZE - 1, 26, r[3])
        t.hline(0, SIZE - 1, 30, r[0])
        t.hline(0, SIZE - 1, 31, P["ink"])


@brush
def housewall(t, P, ramp_="plaster", beam="wood", window=0, door=0):
    """Half-timbered house front: plaster between dark beams."""
    r, w = ramp(P, ramp_), ramp(P, beam)
    _seam_free(t)
    t.rect(0, 0, SIZE, SIZE, r[2])
    _mottle(t, [r[1], r[1], r[2], r[3], r[3]], 3, 1, 3, 3)
    t.wrap = False
    for x in (0, 31):
        t.vline(x, 0, 31, w[1])
    t.hline(0, 31, 0, w[1])
    t.hline(0, 31, 1, w[0])
    t.hline(0, 31, 30, w[1])
    t.hline(0, 31, 31, w[0])
    if int(window):
        _box(t, 9, 7, 14, 13, ramp(P, "wood"))
        t.rect(11, 9, 10, 9, P["blue1"])
        t.rect(11, 9, 4, 4, P["blue3"])
        t.vline(15, 9, 17, w[1])
        t.hline(11, 20, 13, w[1])
        t.hline(8, 23, 20, w[0])
    if int(door):
        t.rect(9, 8, 14, 22, w[0])
        t.rect(10, 9, 12, 21, w[2])
        t.vline(15, 9, 29, w[1])
        t.vline(16, 9, 29, w[1])
        t.set(19, 19, P["gold2"])


# ------------------------------------------------------------ furniture
@brush
def table(t, P, ramp_="wood", cloth=""):
    r = ramp(P, ramp_)

    def d(o):
        o.rect(4, 24, 3, 6, r[1])
        o.rect(25, 24, 3, 6, r[1])
        _box(o, 2, 6, 28, 19, r)
        o.hline(3, 28, 23, r[0])
        if cloth:
            c = ramp(P, cloth)
            o.rect(3, 7, 26, 14, c[3])
            o.rect(3, 19, 26, 5, c[2])
            for x in range(4, 28, 3):
                o.set(x, 23, c[1])
        # a cup and a plate
        o.ellipse(11, 12, 3, 2, P["stone4"])
        o.set(11, 12, P["stone2"])
        o.rect(19, 10, 3, 4, P["white"])
        o.vline(21, 10, 13, P["stone2"])
    place(t, P, d)


@brush
def chair(t, P, ramp_="wood"):
    r = ramp(P, ramp_)

    def d(o):
        _box(o, 9, 4, 14, 10, r)
        o.hline(11, 20, 7, r[1])
        _box(o, 8, 14, 16, 8, r)
        o.rect(9, 22, 2, 7, r[1])
        o.rect(21, 22, 2, 7, r[1])
    place(t, P, d)


@brush
def bed(t, P, ramp_="wood", sheet="blue"):
    r, s = ramp(P, ramp_), ramp(P, sheet)

    def d(o):
        _box(o, 4, 1, 24, 30, r)
        o.rect(6, 4, 20, 25, P["stone4"])
        _box(o, 9, 4, 14, 6, [P["stone2"], P["stone3"], P["white"], P["white"], P["white"]])
        o.rect(6, 12, 20, 17, s[2])
        o.hline(6, 25, 12, s[3])
        o.hline(6, 25, 13, s[4])
        o.vline(6, 12, 28, s[3])
        for y in range(16, 28, 4):
            o.hline(8, 23, y, s[1])
        o.rect(4, 28, 24, 3, r[1])
    place(t, P, d)


@brush
def bookshelf(t, P, ramp_="wood"):
    r = ramp(P, ramp_)
    books = ["red2", "blue2", "leaf2", "gold1", "magic1", "red1", "blue3", "wood3"]

    def d(o):
        _box(o, 1, 1, 30, 30, r)
        for shelf in range(3):
            y0 = 3 + shelf * 9
            o.rect(3, y0, 26, 7, r[0])
            x = 3
            i = shelf * 3
            while x < 28:
                bw = 2 + noise(i, shelf, 7) % 2
                hgt = 5 + noise(i, shelf, 8) % 2
                c = P[books[noise(i, shelf, 9) % len(books)]]
                o.rect(x, y0 + 7 - hgt, bw, hgt, c)
                o.set(x, y0 + 7 - hgt, shade(c, 1.4))
                x += bw + (1 if noise(i, 1, 4) % 4 == 0 else 0)
                i += 1
            o.hline(2, 29, y0 + 7, r[3])
            o.hline(2, 29, y0 + 8, r[1])
    place(t, P, d, shadow=False)


@brush
def dresser(t, P, ramp_="wood"):
    r = ramp(P, ramp_)

    def d(o):
        _box(o, 2, 3, 28, 27, r)
        for k in range(3):
            _box(o, 4, 6 + k * 8, 24, 7, r)
            o.rect(14, 8 + k * 8, 4, 2, P["gold2"])
    place(t, P, d)


@brush
def barrel(t, P, ramp_="wood"):
    r = ramp(P, ramp_)

    def d(o):
        o.ellipse(16, 17, 11, 13, r[1])
        o.ellipse(15, 17, 9, 12, r[2])
        o.ellipse(12, 15, 3, 9, r[3])
        for y in (8, 25):
            o.hline(6, 26, y, P["stone1"])
            o.hline(7, 25, y + 1, P["stone0"])
        o.ellipse(16, 6, 8, 3, r[3])
        o.ellipse(16, 6, 6, 2, r[1])
    place(t, P, d)


@brush
def crate(t, P, ramp_="wood"):
    r = ramp(P, ramp_)

    def d(o):
        _box(o, 4, 5, 24, 24, r)
        o.frame(6, 7, 20, 20, r[1])
        o.line(7, 8, 24, 25, r[3])
        o.line(7, 9, 23, 25, r[1])
    place(t, P, d)


@brush
def pot(t, P, ramp_="dirt"):
    r = ramp(P, ramp_)

    def d(o):
        o.ellipse(16, 19, 10, 10, r[1])
        o.ellipse(15, 18, 9, 9, r[2])
        o.ellipse(12, 15, 3, 4, r[3])
        o.rect(11, 6, 10, 4, r[2])
        o.hline(10, 21, 6, r[3])
        o.ellipse(16, 7, 4, 1.2, r[0])
        o.hline(8, 24, 20, r[1])
    place(t, P, d)


@brush
def counter(t, P, ramp_="wood", vertical=0):
    """Shop counter: the keeper stands on this cell behind the board, so the
    board runs along the front (bottom) edge, or down the right-hand side
    with a rounded end at the bottom."""
    r = ramp(P, ramp_)

    def d(o):
        if int(vertical):
            o.rect(18, 0, 12, 28, r[2])
            o.ellipse(24, 27, 6, 4, r[2])
            o.vline(19, 0, 27, r[4])
            o.vline(20, 0, 28, r[3])
            o.vline(29, 0, 27, r[1])
            for y in range(6, 26, 8):
                o.hline(21, 28, y, r[1])
        else:
            o.rect(0, 18, 32, 12, r[2])
            o.hline(0, 31, 18, r[4])
            o.hline(0, 31, 19, r[3])
            o.hline(0, 31, 24, r[1])
            o.hline(0, 31, 25, r[1])
            for x in range(4, 32, 8):
                o.vline(x, 26, 29, r[1])
            o.rect(6, 20, 5, 2, P["gold2"])     # a few coins on the board
            o.set(7, 20, P["gold4"])
    place(t, P, d)


@brush
def throne(t, P, ramp_="gold", seat="red"):
    g, s = ramp(P, ramp_), ramp(P, seat)

    def d(o):
        o.rect(7, 2, 18, 20, g[1])
        o.poly([(7, 3), (16, -1), (25, 3)], g[2])
        o.rect(9, 4, 14, 17, s[2])
        o.vline(10, 5, 19, s[3])
        o.ellipse(16, 3, 2, 2, P["red3"])
        o.set(16, 2, P["white"])
        o.rect(4, 14, 5, 14, g[2])
        o.rect(23, 14, 5, 14, g[1])
        o.vline(4, 14, 27, g[3])
        _box(o, 8, 19, 16, 8, s)
        o.hline(8, 23, 19, s[4])
        o.rect(6, 27, 20, 3, g[1])
        o.hline(6, 25, 27, g[3])
    place(t, P, d)


@brush
def statue(t, P, ramp_="stone"):
    """A knight statue on a plinth."""
    r = ramp(P, ramp_)

    def d(o):
        _box(o, 6, 23, 20, 8, r)
        o.hline(6, 25, 24, r[4])
        o.rect(12, 10, 9, 13, r[2])
        o.vline(12, 10, 22, r[3])
        o.ellipse(16, 7, 4, 4.5, r[2])
        o.ellipse(15, 6, 2, 2, r[3])
        o.hline(13, 19, 8, r[1])
        o.rect(8, 11, 4, 9, r[2])
        o.vline(8, 11, 19, r[3])
        o.rect(21, 11, 3, 8, r[1])
        o.vline(25, 3, 22, r[3])       # the spear
        o.vline(26, 3, 22, r[1])
        o.poly([(25.5, 0), (28, 4), (23, 4)], r[4])
    place(t, P, d)


@brush
def pillar(t, P, ramp_="cstone", broken=0):
    r = ramp(P, ramp_)

    def d(o):
        if int(broken):
            o.rect(6, 24, 20, 7, r[2])
            o.hline(6, 25, 24, r[3])
            o.hline(6, 25, 30, r[0])
            o.poly([(9, 24), (9, 13), (12, 10), (15, 14), (18, 9), (23, 12), (23, 24)], r[2])
            o.vline(10, 12, 23, r[3])
            o.vline(15, 14, 23, r[1])
            o.vline(19, 11, 23, r[1])
            o.line(12, 11, 15, 14, r[4])
            o.line(18, 10, 22, 12, r[4])
            return
        o.rect(6, 0, 20, 4, r[3])
        o.hline(6, 25, 0, r[4])
        o.hline(6, 25, 3, r[1])
        o.rect(9, 4, 14, 23, r[2])
        o.vline(10, 4, 26, r[3])
        o.vline(11, 4, 26, r[4])
        o.vline(15, 4, 26, r[1])
        o.vline(19, 4, 26, r[1])
        o.vline(21, 4, 26, r[1])
        o.rect(6, 27, 20, 4, r[2])
        o.hline(6, 25, 27, r[3])
        o.hline(6, 25, 30, r[0])
    place(t, P, d)


@brush
def torch(t, P, ramp_="wood"):
    """Wall torch in an iron holder, painted over a wall face."""
    r, f = ramp(P, ramp_), ramp(P, "fire")

    def d(o):
        o.rect(14, 14, 4, 12, r[1])
        o.vline(14, 14, 25, r[3])
        o.rect(12, 13, 8, 3, P["stone1"])
        o.rect(13, 25, 6, 3, P["stone1"])
        o.ellipse(16, 8, 5, 7, f[0])
        o.ellipse(16, 9, 3.5, 5, f[1])
        o.ellipse(16, 10, 2, 3, f[2])
        o.set(16, 11, f[3])
        o.set(16, 1, f[1])
    place(t, P, d, shadow=False)


@brush
def window(t, P, ramp_="cstone", glass="blue"):
    """Arched castle window set into a wall face."""
    r, g = ramp(P, ramp_), ramp(P, glass)

    def d(o):
        o.rect(9, 10, 14, 16, r[3])
        o.ellipse(16, 10, 7, 6, r[3])
        o.rect(11, 11, 10, 13, g[1])
        o.ellipse(16, 11, 5, 4.5, g[1])
        o.rect(12, 9, 3, 5, g[3])
        o.vline(16, 6, 23, r[1])
        o.hline(11, 20, 16, r[1])
        o.rect(8, 25, 16, 3, r[4])
        o.hline(8, 23, 27, r[1])
    place(t, P, d, shadow=False)


@brush
def banner(t, P, colour="red", trim="gold"):
    c, g = ramp(P, colour), ramp(P, trim)

    def d(o):
        o.hline(8, 23, 2, g[1])
        o.rect(10, 3, 12, 22, c[2])
        o.vline(10, 3, 24, c[3])
        o.vline(21, 3, 24, c[1])
        o.poly([(10, 24), (22, 24), (16, 30)], c[2])
        o.ellipse(16, 12, 3.5, 3.5, g[2])
        o.ellipse(16, 12, 1.5, 1.5, c[1])
    place(t, P, d, shadow=False)


@brush
def fountain(t, P, ramp_="stone", wat="water"):
    r, w = ramp(P, ramp_), ramp(P, wat)

    def d(o):
        o.ellipse(16, 18, 15, 12, r[2])
        o.ellipse(16, 17, 15, 11, r[3])
        o.ellipse(16, 18, 12, 8.5, w[1])
        o.ellipse(16, 17, 10, 6, w[2])
        o.ellipse(16, 15, 4, 3, r[3])
        o.vline(16, 6, 14, w[3])
        o.vline(15, 8, 13, w[4])
        for dx in (-5, 5):
            o.set(16 + dx, 10, w[3])
            o.set(16 + dx, 13, w[3])
        o.ellipse(12, 20, 3, 1, w[4])
    place(t, P, d)


@brush
def well(t, P, ramp_="stone"):
    r, w = ramp(P, ramp_), ramp(P, "wood")

    def d(o):
        o.ellipse(16, 19, 12, 10, r[2])
        o.ellipse(16, 18, 12, 9, r[3])
        o.ellipse(16, 18, 8, 5.5, P["ink"])
        o.ellipse(16, 19, 6, 3.5, P["water0"])
        o.rect(5, 4, 2, 16, w[1])
        o.rect(25, 4, 2, 16, w[1])
        o.rect(3, 2, 26, 4, w[2])
        o.hline(3, 28, 2, w[3])
        o.vline(16, 5, 14, P["stone1"])
        o.rect(14, 13, 5, 4, w[2])
    place(t, P, d)


@brush
def sign(t, P, ramp_="wood"):
    r = ramp(P, ramp_)

    def d(o):
        o.rect(15, 16, 3, 14, r[1])
        _box(o, 5, 5, 22, 12, r)
        for y in (8, 11, 14):
            o.hline(8, 23 - (y % 5), y, r[0])
    place(t, P, d)


@brush
def fence(t, P, ramp_="wood"):
    r = ramp(P, ramp_)

    def d(o):
        o.rect(0, 12, 32, 3, r[2])
        o.hline(0, 31, 12, r[3])
        o.rect(0, 21, 32, 3, r[2])
        o.hline(0, 31, 21, r[3])
        for x in (5, 21):
            o.rect(x, 6, 5, 22, r[2])
            o.vline(x, 6, 27, r[3])
            o.vline(x + 4, 6, 27, r[1])
            o.hline(x, x + 4, 6, r[3])
    place(t, P, d)


@brush
def altar(t, P, ramp_="stone", cloth="magic"):
    r, c = ramp(P, ramp_), ramp(P, cloth)

    def d(o):
        _box(o, 3, 10, 26, 18, r)
        o.rect(3, 10, 26, 7, c[1])
        o.hline(3, 28, 10, c[2])
        o.rect(13, 17, 6, 10, c[1])
        o.hline(5, 26, 12, r[4])
        o.hline(5, 26, 14, c[3])
        for x in (7, 23):
            o.rect(x, 4, 3, 7, P["white"])
            o.vline(x + 2, 4, 10, P["stone3"])
            o.ellipse(x + 1.5, 2, 1.2, 2, P["fire1"])
            o.set(x + 1, 2, P["fire2"])
    place(t, P, d)


@brush
def candle(t, P, ramp_="gold"):
    g, f = ramp(P, ramp_), ramp(P, "fire")

    def d(o):
        o.rect(10, 27, 12, 3, g[1])
        o.rect(15, 12, 2, 15, g[2])
        o.hline(8, 23, 12, g[2])
        for x in (8, 15, 22):
            o.rect(x, 7, 2, 5, P["white"])
            o.ellipse(x + 1, 4, 1.5, 2.5, f[1])
            o.set(x + 1, 5, f[2])
    place(t, P, d)


@brush
def skulls(t, P, ramp_="stone"):
    r = ramp(P, "stone")

    def d(o):
        for cx, cy in ((10, 14), (21, 20)):
            o.ellipse(cx, cy, 5, 4.5, r[4])
            o.rect(cx - 3, cy + 3, 6, 3, r[3])
            o.set(cx - 2, cy, P["ink"])
            o.set(cx + 1, cy, P["ink"])
            o.set(cx - 2, cy + 1, P["ink"])
            o.set(cx + 1, cy + 1, P["ink"])
        o.line(4, 26, 14, 24, r[4])
        o.line(4, 27, 14, 25, r[3])
    place(t, P, d)


@brush
def cauldron(t, P):
    r = ramp(P, "stone")
    g = ramp(P, "leaf")

    def d(o):
        o.ellipse(16, 20, 12, 9, r[0])
        o.ellipse(15, 19, 11, 8, r[1])
        o.ellipse(16, 13, 11, 4, r[2])
        o.ellipse(16, 13, 9, 3, g[3])
        o.set(12, 13, g[4])
        o.set(19, 12, g[4])
        o.rect(6, 28, 3, 3, r[0])
        o.rect(23, 28, 3, 3, r[0])
    place(t, P, d)


# ------------------------------------------------------- doors and chests
@brush
def door(t, P, ramp_="wood", frame="cstone", open_=0):
    """Door set into a wall face. open_=1 shows the dark way through with
    the leaf swung back."""
    r, f = ramp(P, ramp_), ramp(P, frame)

    def d(o):
        o.rect(4, 2, 24, 30, f[3])
        o.ellipse(16, 9, 10, 7, f[3])
        o.hline(4, 27, 31, f[1])
        if int(open_):
            o.rect(7, 8, 18, 24, P["ink"])
            o.ellipse(16, 9, 9, 6, P["ink"])
            o.rect(8, 28, 16, 4, shade(f[1], 0.7))
            o.rect(7, 8, 3, 24, r[1])
            o.vline(9, 8, 31, r[3])
        else:
            o.rect(7, 8, 18, 24, r[2])
            o.ellipse(16, 9, 9, 6, r[2])
            for x in (10, 14, 18, 22):
                o.vline(x, 4, 31, r[1])
            o.hline(7, 24, 12, P["stone1"])
            o.hline(7, 24, 25, P["stone1"])
            o.rect(20, 17, 2, 3, P["gold2"])
            o.set(20, 17, P["gold4"])
    place(t, P, d, shadow=False)


@brush
def chest(t, P, ramp_="wood", opened=0):
    r, g = ramp(P, ramp_), ramp(P, "gold")

    def d(o):
        if int(opened):
            o.rect(5, 6, 22, 8, r[1])              # lid thrown back
            o.hline(5, 26, 6, r[2])
            o.rect(5, 13, 22, 16, r[2])
            o.rect(7, 14, 18, 6, P["ink"])         # empty inside
            o.hline(7, 24, 19, r[0])
            o.hline(5, 26, 13, g[2])
            o.rect(5, 21, 22, 2, g[1])
            o.rect(14, 21, 4, 4, g[2])
        else:
            o.rect(5, 9, 22, 8, r[2])
            o.ellipse(16, 10, 11, 4, r[2])
            o.hline(7, 24, 7, r[3])
            o.rect(5, 16, 22, 12, r[2])
            o.hline(5, 26, 16, r[0])
            o.hline(5, 26, 27, r[1])
            o.vline(9, 7, 27, g[1])
            o.vline(22, 7, 27, g[1])
            o.vline(10, 7, 27, g[2])
            o.vline(23, 7, 27, g[2])
            o.rect(14, 14, 4, 6, g[2])
            o.set(15, 15, g[4])
            o.set(15, 17, P["ink"])
    place(t, P, d)


# -------------------------------------------------------------- stairs
@brush
def stairs(t, P, ramp_="floor", walls="wall", up=0):
    """Steps seen from above between dark side walls. Going up they brighten
    towards a lit landing at the top; going down they darken into a black
    opening at the bottom."""
    r, w = ramp(P, ramp_), ramp(P, walls)
    t.rect(0, 0, SIZE, SIZE, w[1])
    t.vline(0, 0, 31, w[2])
    t.vline(3, 0, 31, w[0])
    t.vline(28, 0, 31, w[3])
    t.vline(31, 0, 31, w[0])
    t.rect(1, 0, 2, 32, w[2])
    t.rect(29, 0, 2, 32, w[1])
    x0, x1 = 4, 27
    if int(up):
        t.rect(x0, 0, x1 - x0 + 1, 4, r[4])
        for k in range(6):
            y = 4 + k * 5
            c = mix(r[4], r[0], (k + 1) / 7.0)
            t.rect(x0, y, x1 - x0 + 1, 5, c)
            t.hline(x0, x1, y, shade(c, 1.5))
            t.hline(x0, x1, y + 4, shade(c, 0.55))
    else:
        for k in range(5):
            y = k * 5
            c = mix(r[3], P["ink"], k / 5.0)
            t.rect(x0, y, x1 - x0 + 1, 5, c)
            t.hline(x0, x1, y, shade(c, 1.4))
            t.hline(x0, x1, y + 4, shade(c, 0.5))
        t.rect(x0, 25, x1 - x0 + 1, 7, P["black"])
        t.hline(x0, x1, 25, P["ink"])


@brush
def hole(t, P, ramp_="cave"):
    """A dark opening in the floor (a way down)."""
    r = ramp(P, ramp_)

    def d(o):
        o.ellipse(16, 17, 13, 11, r[1])
        o.ellipse(16, 18, 11, 9, P["ink"])
        o.ellipse(16, 21, 7, 4, P["black"])
        o.hline(7, 24, 10, r[3])
    place(t, P, d)


@brush
def cavemouth(t, P, ramp_="rock"):
    """Cave entrance cut into a rock face."""
    r = ramp(P, ramp_)

    def d(o):
        o.ellipse(16, 16, 15, 15, r[1])
        o.ellipse(15, 14, 13, 12, r[2])
        o.ellipse(11, 9, 6, 4, r[3])
        o.rect(8, 16, 16, 16, P["ink"])
        o.ellipse(16, 17, 8, 8, P["ink"])
        o.ellipse(16, 24, 6, 6, P["black"])
        o.rect(10, 24, 12, 8, P["black"])
    place(t, P, d, shadow=False)


@brush
def archway(t, P, ramp_="cstone"):
    """A stone arch the hero walks under (covering cell)."""
    r = ramp(P, ramp_)
    bricks(t, P, ramp_=ramp_)
    t.wrap = False
    t.rect(0, 26, 32, 6, r[0])
    t.hline(0, 31, 25, r[3])


@brush
def gateway(t, P, ramp_="cstone"):
    """An open gateway in a wall: dark passage with an arched top."""
    r = ramp(P, ramp_)

    def d(o):
        o.rect(0, 0, 32, 32, r[2])
        o.rect(5, 9, 22, 23, P["ink"])
        o.ellipse(16, 10, 11, 8, P["ink"])
        for i, x in enumerate(range(5, 27, 4)):
            o.set(x, 9 - (3 if 8 < x < 24 else 0), r[3])
        o.ring(16, 10, 11, 12.5, r[3])
        o.ring(16, 10, 12.5, 13.5, r[1])
        o.rect(6, 26, 20, 6, shade(r[1], 0.6))
    place(t, P, d, shadow=False, outline=False)


# ------------------------------------------------------ magic floor cells
@brush
def magiccircle(t, P, ramp_="glow"):
    """Save circle: a glowing ring with a six-pointed star."""
    r = ramp(P, ramp_)
    import math

    for y in range(SIZE):
        for x in range(SIZE):
            if (x + 0.5 - 16) ** 2 + (y + 0.5 - 16) ** 2 < 13 ** 2:
                t.set(x, y, mix(t.get(x, y), r[0], 0.45))

    def d(o):
        o.ring(16, 16, 12.2, 14.2, r[1])
        o.ring(16, 16, 12.8, 13.6, r[3])
        o.ring(16, 16, 9.3, 10.1, r[2])
        pts = [(16 + 10 * math.sin(a * math.pi / 3), 16 - 10 * math.cos(a * math.pi / 3)) for a in range(6)]
        for k in range(2):
            tri = pts[k::2]
            for i in range(3):
                (x0, y0), (x1, y1) = tri[i], tri[(i + 1) % 3]
                o.line(int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1)), r[3])
        o.ellipse(16, 16, 2.2, 2.2, r[3])
        o.set(16, 16, P["white"])
        for a in range(0, 360, 30):
            x = 16 + 13.2 * math.cos(math.radians(a))
            y = 16 + 13.2 * math.sin(math.radians(a))
            o.set(int(x), int(y), P["white"])
    place(t, P, d, shadow=False, outline=False)


@brush
def warp(t, P, ramp_="magic"):
    """Warp cell: concentric glowing rings."""
    r = ramp(P, ramp_)

    def d(o):
        o.ellipse(16, 16, 13, 13, r[0])
        o.ring(16, 16, 11, 13, r[1])
        o.ring(16, 16, 7, 9, r[2])
        o.ring(16, 16, 3, 5, r[3])
        o.ellipse(16, 16, 1.6, 1.6, P["white"])
        for a, b in ((16, 2), (16, 29), (2, 16), (29, 16)):
            o.set(a, b, P["white"])
    place(t, P, d, shadow=False)


@brush
def swirl(t, P, ramp_="magic"):
    """Twisted floor: a spiral inlaid in the stones."""
    r = ramp(P, ramp_)
    import math

    def d(o):
        for i in range(300):
            a = i * 0.06
            rad = 1.2 + a * 1.05
            if rad > 14:
                break
            x = 16 + rad * math.cos(a)
            y = 16 + rad * math.sin(a)
            o.set(int(x), int(y), r[2])
            o.set(int(x) + 1, int(y), r[1])
        o.ellipse(16, 16, 1.6, 1.6, r[3])
    place(t, P, d, shadow=False, outline=False)


@brush
def icebridge(t, P, stage=4, under="water", ramp_="ice"):
    """Ice growing over water into a walkable bridge; stage 0..4 (4 = done)."""
    r = ramp(P, ramp_)
    stage = int(stage)
    if stage >= 4:
        _seam_free(t)
        t.rect(0, 0, SIZE, SIZE, r[2])
        for y in range(SIZE):
            for x in range(SIZE):
                if chance(x, y, 17, 5):
                    t.set(x, y, r[3])
        for i in range(4):
            x = noise(i, 1, 9) % SIZE
            y = noise(i, 2, 9) % SIZE
            t.line(x, y, x + 5, y + 2, r[1])
        t.wrap = False
        t.hline(0, 31, 0, r[3])
        t.hline(0, 31, 1, r[3])
        t.hline(0, 31, 30, r[0])
        t.hline(0, 31, 31, shade(r[0], 0.6))
        return
    # crystals spreading from the west edge and from a few seeds
    reach = [8, 16, 24, 30][stage]
    for y in range(SIZE):
        for x in range(SIZE):
            edge = x + (noise(x // 3, y // 3, 5) % 7) - 3
            if edge < reach or chance(x // 2, y // 2, 40 + stage, 6 + stage * 10):
                c = r[2] if (x + y) % 5 else r[3]
                if edge > reach - 3:
                    c = r[1]
                t.set(x, y, c)
