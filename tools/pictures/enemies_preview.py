"""Review sheets for the enemy pictures (not part of the build).

    python3 tools/pictures/enemies_preview.py [out_dir]

Builds the pictures into out_dir/gfx, then writes
  scenes.png  every enemy placed on a 288 x 288 battle-like scene the way the
              battle places it (ground line 280, flyers centred)
  grey.png    every picture over mid grey with its box outlined
  enNN_x2.png each scene at double size
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import enemies  # noqa: E402
from pngio import read_png, write_png  # noqa: E402

CENTRED = {3, 5, 7, 8, 9, 10, 11, 18}


def place(n, w, h):
    x = 144 - w // 2
    if n in CENTRED:
        y = 144 - h // 2
    elif n in (22, 26):
        y = 290 - h
    elif n == 14:
        y = 270 - h
    else:
        y = 280 - h
    return x, y


class Canvas:
    def __init__(self, w, h, rgb=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(rgb) * (w * h))

    def put(self, x, y, rgb):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(rgb)

    def blit(self, rgba, w, h, ox, oy):
        for y in range(h):
            for x in range(w):
                i = (y * w + x) * 4
                if rgba[i + 3] >= 128:
                    self.put(ox + x, oy + y, rgba[i:i + 3])

    def rgba(self, scale=1):
        out = bytearray()
        for y in range(self.h * scale):
            row = self.px[(y // scale) * self.w * 3:((y // scale) + 1) * self.w * 3]
            for x in range(self.w * scale):
                out += row[(x // scale) * 3:(x // scale) * 3 + 3] + b"\xff"
        return out


def scene_bg(c, ox, oy):
    for y in range(288):
        for x in range(288):
            if y < 170:
                t = y / 170
                rgb = (int(90 + 90 * t), int(140 + 70 * t), int(220 - 10 * t))
            else:
                t = (y - 170) / 118
                rgb = (int(110 - 40 * t), int(160 - 50 * t), int(70 - 30 * t))
                if (x * 7 + y * 13) % 23 == 0:
                    rgb = (60, 110, 40)
            c.put(ox + x, oy + y, rgb)
    for i in range(288):
        for (x, y) in ((i, 0), (i, 287), (0, i), (287, i)):
            c.put(ox + x, oy + y, (255, 255, 255))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/enemies"
    gfx = os.path.join(out, "gfx")
    enemies.build(gfx)
    pics = {n: read_png(os.path.join(gfx, "en%02d.png" % n)) for n in enemies.SIZES}
    cols = 6
    rows = (len(pics) + cols - 1) // cols
    scenes = Canvas(cols * 292, rows * 292)
    grey = Canvas(cols * 304, rows * 290, (128, 128, 128))
    for k, n in enumerate(sorted(pics)):
        w, h, rgba = pics[n]
        sx, sy = (k % cols) * 292, (k // cols) * 292
        scene_bg(scenes, sx, sy)
        px, py = place(n, w, h)
        one = Canvas(288, 288)
        scene_bg(one, 0, 0)
        for c, ox, oy in ((scenes, sx, sy), (one, 0, 0)):
            for y in range(h):
                for x in range(w):
                    i = (y * w + x) * 4
                    if rgba[i + 3] >= 128 and 0 <= px + x < 288 and 0 <= py + y < 288:
                        c.put(ox + px + x, oy + py + y, rgba[i:i + 3])
        write_png(os.path.join(out, "en%02d_x2.png" % n), 576, 576, bytes(one.rgba(2)))
        gx, gy = (k % cols) * 304 + 2, (k // cols) * 290 + 2
        for i in range(w + 2):
            grey.put(gx - 1 + i, gy - 1, (90, 90, 90))
            grey.put(gx - 1 + i, gy + h, (90, 90, 90))
        for i in range(h + 2):
            grey.put(gx - 1, gy - 1 + i, (90, 90, 90))
            grey.put(gx + w, gy - 1 + i, (90, 90, 90))
        grey.blit(rgba, w, h, gx, gy)
    write_png(os.path.join(out, "scenes.png"), scenes.w, scenes.h, bytes(scenes.rgba()))
    write_png(os.path.join(out, "grey.png"), grey.w, grey.h, bytes(grey.rgba()))


if __name__ == "__main__":
    main()
