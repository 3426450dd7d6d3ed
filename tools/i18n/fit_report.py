#!/usr/bin/env python3
"""Lists the translations of a catalogue that would run past their room,
measured with the game's face at the game's sizes: message-window texts
wrapped at word boundaries at the window's width (more than 3 lines on a
page), and names, list rows and labels wider than their column.

An aid for translators, not the proof: the game's own test draws every entry
where it shows. Placeholders are filled with the longest value they can take
in the same catalogue (the longest item name for {item}, ...), numbers with
"999".

Usage: fit_report.py [po/en.po] [--font FILE]
"""
from __future__ import annotations

import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_catalogue import MARKED_UP, parse_po  # noqa: E402

try:
    from PIL import ImageFont
except ImportError:  # Debian's python3-pil installs for /usr/bin/python3
    print("fit_report.py needs python3-pil (run it with /usr/bin/python3)", file=sys.stderr)
    sys.exit(2)

SIZE = 15
LINE_LIMIT = 457 - 10     # the message window's width less the margin the game keeps
LINES_PER_PAGE = 3
# Column widths in pixels at 15 px, from where the code draws each kind: rows
# from x=25 in the 160 px menu window with its 3 px border; sheet labels from
# x=92 to the values at x=182; places up to the save list's box line at
# x=319, from a blank after "LV 99" (x=152); level-up labels (20 px) from x=100 to the numbers at x=200. The
# game makes room for a longer Latin text (smaller rows, a second help line,
# ...); these are the rooms made for Japanese, which a translation should
# keep to where it can.
COLUMNS = {"choice": 132, "choice.warp": 132, "name.item": 132, "name.enemy": 132,
           "name.technique": 132, "help.item": 437, "help.technique": 437, "status.sheet": 90,
           "save.place": 116, "level-up.label": 99}
NAME_OF = {"{item}": "name.item", "{item2}": "name.item", "{enemy}": "name.enemy",
           "{enemy2}": "name.enemy", "{enemy3}": "name.enemy", "{actor}": "name.enemy",
           "{target}": "name.enemy", "{who}": "name.enemy", "{technique}": "name.technique",
           "{specialty}": "name.specialty", "{option}": "quiz.option"}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("po", nargs="?", default=os.path.join(HERE, "..", "..", "po", "en.po"))
    ap.add_argument("--font", default=None)
    a = ap.parse_args(argv)
    font_path = a.font or subprocess.run(["fc-match", "-f", "%{file}", "IPAPGothic"],
                                         capture_output=True, text=True).stdout.strip()
    font = ImageFont.truetype(font_path, SIZE)
    widths = {}

    def width(s):  # bold by a one-pixel overdraw: one more pixel a glyph
        return sum(widths.setdefault(c, font.getlength(c) + 1) for c in s)

    entries = [e for e in parse_po(a.po) if e["id"] and e.get("str")]
    longest = {}
    for e in entries:
        if e["ctxt"] in NAME_OF.values() and width(e["str"]) > width(longest.get(e["ctxt"], "")):
            longest[e["ctxt"]] = e["str"]

    def fill(s):
        s = re.sub(r"\{\w+\}", lambda m: longest.get(NAME_OF.get(m.group()), "Luidia" if m.group() == "{hero}"
                                                       else "999"), s)
        return re.sub(r"<[BWKLs]>", "", s)

    def pages(text):
        out = []
        for page in text.split("@"):
            lines = 0
            for para in page.split("&"):
                lines += 1
                x = width(" ")
                for i, word in enumerate(para.split(" ")):
                    w = width(word if i == 0 else " " + word)
                    if i and x + w >= LINE_LIMIT:
                        lines += 1
                        x = width(" " + word)
                    else:
                        x += w
            out.append(lines)
        return out

    over = 0
    for e in entries:
        c, s = e["ctxt"], e["str"]
        if c in MARKED_UP:
            p = pages(fill(s))
            orig = pages(re.sub(r"[sBWKL]", "", e["id"]))  # the Japanese lines, for comparison
            if max(p) > max(LINES_PER_PAGE, max(orig)):
                print("[%s] %d lines on a page: %s" % (c, max(p), s))
                over += 1
        elif c in COLUMNS and width(fill(s)) > COLUMNS[c]:
            print("[%s] %d px, room %d: %s" % (c, width(fill(s)), COLUMNS[c], s))
            over += 1
    print("%d of %d translations run past their room" % (over, len(entries)))
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
