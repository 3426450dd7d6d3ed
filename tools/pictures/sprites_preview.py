"""Review picture of every field sprite sheet (not part of the build).

    python3 tools/pictures/sprites_preview.py OUT.png [scale] [sheet ...]

Draws each sheet enlarged (default 4x) on a two-tone ground with red lines
between the cells and the sheet number above it, so that outlines, empty
cells and mirrored facings are easy to judge.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sprites  # noqa: E402
from pngio import write_png  # noqa: E402

DIGITS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001001010010", "8": "111101111101111",
    "9": "111101111001111",
}


def main(argv):
    out = argv[1] if len(argv) > 1 else "/tmp/sprites_contact.png"
    scale = int(argv[2]) if len(argv) > 2 else 4
    only = [int(a) for a in argv[3:]]
    sheets = sprites.render_sheets()
    keys = only or sorted(sheets)
    pad, label_h, max_w = 12, 24, 1400
    # lay sheets out in rows
    placed, x, y, row_h = [], pad, pad, 0
    for k in keys:
        w, h, _ = sheets[k]
        sw, sh = w * scale, h * scale
        if x + sw + pad > max_w and x > pad:
            x, y, row_h = pad, y + row_h + label_h + pad, 0
        placed.append((k, x, y + label_h))
        x += sw + pad
        row_h = max(row_h, sh)
    W, H = max_w, y + row_h + label_h + pad
    img = bytearray(W * H * 4)
    for py in range(H):
        for px in range(W):
            i = (py * W + px) * 4
            g = (96, 140, 80) if ((px // 16 + py // 16) % 2) else (150, 150, 150)
            img[i:i + 4] = bytes((*g, 255))

    def put(px, py, rgb):
        if 0 <= px < W and 0 <= py < H:
            i = (py * W + px) * 4
            img[i:i + 4] = bytes((*rgb, 255))

    for k, ox, oy in placed:
        w, h, rgba = sheets[k]
        for sy in range(h):
            for sx in range(w):
                i = (sy * w + sx) * 4
                if rgba[i + 3] >= 128:
                    for dy in range(scale):
                        for dx in range(scale):
                            put(ox + sx * scale + dx, oy + sy * scale + dy, tuple(rgba[i:i + 3]))
        cell = 64 if k == 18 else 32
        for gx in range(0, w + 1, cell):
            for py in range(oy, oy + h * scale):
                put(ox + gx * scale, py, (220, 40, 40))
        for gy in range(0, h + 1, cell):
            for px in range(ox, ox + w * scale + 1):
                put(px, oy + gy * scale, (220, 40, 40))
        for n, ch in enumerate("%d" % k):
            bits = DIGITS[ch]
            for b, v in enumerate(bits):
                if v == "1":
                    for dy in range(3):
                        for dx in range(3):
                            put(ox + n * 14 + (b % 3) * 3 + dx, oy - 20 + (b // 3) * 3 + dy,
                                (255, 255, 255))
    write_png(out, W, H, bytes(img))
    print(out)


if __name__ == "__main__":
    main(sys.argv)
