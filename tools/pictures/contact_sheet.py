"""Contact sheet: every picture of the game on one PNG for review.

Each picture is shown at 1x on a grey checkerboard (so transparent parts
show), under a label with its set name, index and size. Pictures that are
not built yet are listed as missing at the end of the sheet.

Usage: python3 tools/pictures/contact_sheet.py --data <DATA_DIR> --out sheet.png [--faces faces.png]

--faces also writes the cast page: for every character who both walks the
field and fights, one row with the field sprite cells (3x), the battle
picture (1x) and the bestiary page as the game composes it (background 0,
the picture placed as in battle, the white frame), so that a face that
differs between the three is seen at a glance.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_pictures import find_picture, label, picture_table  # noqa: E402
from pngio import read_png, write_png  # noqa: E402
# Where the battle scene puts each enemy's picture.
from enemies_preview import place as enemy_place  # noqa: E402

# 5 x 7 bitmap font, ASCII capitals, digits and a little punctuation.
# Each glyph is seven rows of five bits, most significant bit on the left.
FONT = {
    "A": (0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11), "B": (0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E),
    "C": (0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E), "D": (0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E),
    "E": (0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F), "F": (0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10),
    "G": (0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F), "H": (0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11),
    "I": (0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E), "J": (0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C),
    "K": (0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11), "L": (0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F),
    "M": (0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11), "N": (0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11),
    "O": (0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E), "P": (0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10),
    "Q": (0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D), "R": (0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11),
    "S": (0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E), "T": (0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04),
    "U": (0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E), "V": (0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04),
    "W": (0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A), "X": (0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11),
    "Y": (0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04), "Z": (0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F),
    "0": (0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E), "1": (0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E),
    "2": (0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F), "3": (0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E),
    "4": (0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02), "5": (0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E),
    "6": (0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E), "7": (0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08),
    "8": (0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E), "9": (0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C),
    " ": (0, 0, 0, 0, 0, 0, 0), "-": (0, 0, 0, 0x1F, 0, 0, 0), ".": (0, 0, 0, 0, 0, 0x0C, 0x0C),
    ":": (0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0), ",": (0, 0, 0, 0, 0x0C, 0x04, 0x08),
    "(": (0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02), ")": (0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08),
    "/": (0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10), "?": (0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04),
}
SCALE = 2               # labels are drawn at twice the font size
CHAR_W = 6 * SCALE      # 5 pixels and one of spacing
LABEL_H = 7 * SCALE + 6
PAD = 10
SHEET_W = 1400
BG = (24, 24, 32)
CHECK = ((150, 150, 150), (200, 200, 200))
TEXT = (255, 255, 255)


class Canvas:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = bytearray(bytes(colour + (255,)) * (w * h))

    def fill(self, x, y, w, h, colour):
        row = bytes(colour + (255,)) * w
        for yy in range(y, y + h):
            o = (yy * self.w + x) * 4
            self.px[o:o + w * 4] = row

    def text(self, x, y, s, colour=TEXT):
        for ch in s.upper():
            glyph = FONT.get(ch, FONT["?"])
            for gy, bits in enumerate(glyph):
                for gx in range(5):
                    if bits & (0x10 >> gx):
                        self.fill(x + gx * SCALE, y + gy * SCALE, SCALE, SCALE, colour)
            x += CHAR_W

    def picture(self, x, y, w, h, rgba):
        """Draw a picture over an 8-pixel checkerboard, honouring its alpha."""
        for yy in range(h):
            tiles = [bytes(CHECK[((xx // 8) + (yy // 8)) % 2] + (255,)) for xx in range(0, w, 8)]
            base = bytearray(b"".join(t * 8 for t in tiles)[:w * 4])
            src = rgba[yy * w * 4:(yy + 1) * w * 4]
            alphas = src[3::4]
            if alphas.count(255) == w:
                base = bytearray(src)
            elif alphas.count(0) != w:
                for xx in range(w):
                    a = alphas[xx]
                    if a:
                        o = xx * 4
                        for c in range(3):
                            base[o + c] = (src[o + c] * a + base[o + c] * (255 - a)) // 255
            o = ((y + yy) * self.w + x) * 4
            self.px[o:o + w * 4] = base


# Characters seen both on the field and in battle: label, field sheet, the
# sheet cells (column, row) to show, enemy number.
CAST = [
    ("BANBUREGA, THE VILLAIN", 9, [(0, 0), (0, 2), (0, 4), (0, 5)], 21),
    ("ARK, THE STRANGER", 21, [(0, 0), (0, 2), (2, 0)], 25),
    ("RAIONEDDO", 10, [(0, 0), (0, 1)], 16),
    ("DORAGON", 11, [(0, 0)], 15),
    ("GAADO DOA", 12, [(0, 0)], 17),
    ("SAKYUBASU", 15, [(0, 0)], 18),
    ("DESU NAITO", 16, [(0, 0)], 19),
    ("DORAGONEDDO", 19, [(0, 0)], 20),
]
ZOOM = 3                # field sprites are shown three times their size
SCENE = 288             # the battle scene and the bestiary page are square


def bestiary_page(background, e, pic):
    """The bestiary page of a defeated enemy: RGBA bytes, SCENE x SCENE."""
    bw, bh, bg = background
    page = bytearray(SCENE * SCENE * 4)
    for y in range(min(SCENE, bh)):
        page[y * SCENE * 4:(y + 1) * SCENE * 4] = bg[y * bw * 4:(y * bw + SCENE) * 4]
    w, h, rgba = pic
    x0, y0 = enemy_place(e, w, h)
    for y in range(h):
        py = y0 + y
        if not 0 <= py < SCENE:
            continue
        for x in range(w):
            px = x0 + x
            o = (y * w + x) * 4
            if 0 <= px < SCENE and rgba[o + 3] >= 128:
                q = (py * SCENE + px) * 4
                page[q:q + 3] = rgba[o:o + 3]
                page[q + 3] = 255
    white = b"\xff\xff\xff\xff"
    for i in range(SCENE):
        for q in (i * 4, ((SCENE - 1) * SCENE + i) * 4, (i * SCENE) * 4, (i * SCENE + SCENE - 1) * 4):
            page[q:q + 4] = white
    return bytes(page)


def cell(sheet, col, row, zoom):
    """One 32 x 32 cell of a sprite sheet, enlarged by `zoom` (nearest)."""
    w, _, rgba = sheet
    out = bytearray()
    for y in range(32 * zoom):
        src = ((row * 32 + y // zoom) * w + col * 32) * 4
        line = bytearray()
        for x in range(32):
            line += bytes(rgba[src + x * 4:src + x * 4 + 4]) * zoom
        out += line
    return bytes(out)


def faces_page(data_dir, out):
    """Write the cast page; returns the names of missing pictures."""
    missing = []

    def load(name):
        path = find_picture(data_dir, name)
        if path is None:
            missing.append(name)
            return None
        return read_png(path)

    background = load("hai0.png")
    rows = []
    for name, sheet_no, cells, e in CAST:
        sheet, pic = load("pl%02d.png" % sheet_no), load("en%02d.png" % e)
        rows.append((name, sheet_no, cells, e, sheet, pic))
    row_h = LABEL_H + SCENE + PAD
    canvas = Canvas(SHEET_W, PAD + len(rows) * row_h + PAD, BG)
    y = PAD
    for name, sheet_no, cells, e, sheet, pic in rows:
        canvas.text(PAD, y, "%s - FIELD PL %d, BATTLE AND BESTIARY EN %d" % (name, sheet_no, e))
        top, x = y + LABEL_H, PAD
        if sheet is not None:
            for col, row in cells:
                side = 32 * ZOOM
                canvas.picture(x, top, side, side, cell(sheet, col, row, ZOOM))
                x += side + PAD
        x = max(x, PAD + 4 * (32 * ZOOM + PAD)) + PAD
        if pic is not None:
            w, h, rgba = pic
            canvas.picture(x, top, w, h, rgba)
            x += 300 + PAD
            if background is not None:
                canvas.picture(x, top, SCENE, SCENE, bestiary_page(background, e, pic))
        y += row_h
    write_png(out, canvas.w, canvas.h, canvas.px)
    return missing


def layout(items):
    """Shelf layout: returns placements (x, y, item) and the sheet height."""
    x, y, row_h, out = PAD, PAD, 0, []
    prev_set = None
    for it in items:
        set_name, _, _, w, h, _ = it[0]
        cell_w = max(w, CHAR_W * len(it[1])) + PAD
        cell_h = LABEL_H + h + PAD
        new_set = prev_set is not None and set_name != prev_set and set_name in ("PL", "EN", "TOKU", "HAI", "HAIK")
        if x + cell_w > SHEET_W - PAD or new_set:
            x, y, row_h = PAD, y + row_h, 0
        out.append((x, y, it))
        x += cell_w
        row_h = max(row_h, cell_h)
        prev_set = set_name
    return out, y + row_h + PAD


def main(argv=None):
    ap = argparse.ArgumentParser(description="Render every picture of the game into one PNG.")
    ap.add_argument("--data", required=True, help="the game's data folder (pictures in <data>/gfx)")
    ap.add_argument("--out", required=True, help="PNG file to write")
    ap.add_argument("--faces", help="also write the cast page (field sprite, battle picture, bestiary page)")
    args = ap.parse_args(argv)
    if args.faces:
        lost = faces_page(args.data, args.faces)
        print("contact_sheet: cast page -> %s%s" % (args.faces, " (missing: %s)" % ", ".join(lost) if lost else ""))
    items, missing = [], []
    for entry in picture_table():
        set_name, idx, fname, w, h, _ = entry
        path = find_picture(args.data, fname)
        name = label(set_name, idx)
        if path is None:
            missing.append(name)
            continue
        pw, ph, rgba = read_png(path)
        items.append(((set_name, idx, fname, pw, ph, rgba), "%s %dX%d" % (name, pw, ph)))
    places, height = layout(items)
    notes = []
    if missing:
        notes = ["MISSING: " + ", ".join(missing[i:i + 12]) for i in range(0, len(missing), 12)]
        height += len(notes) * (LABEL_H + 2) + PAD
    canvas = Canvas(SHEET_W, height, BG)
    for x, y, ((_, _, _, w, h, rgba), text) in places:
        canvas.text(x, y, text)
        canvas.picture(x, y + LABEL_H, w, h, rgba)
    y = height - len(notes) * (LABEL_H + 2) - PAD
    for line in notes:
        canvas.text(PAD, y, line, (255, 120, 120))
        y += LABEL_H + 2
    write_png(args.out, canvas.w, canvas.h, canvas.px)
    print("contact_sheet: %d pictures, %d missing -> %s" % (len(items), len(missing), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
