"""Checks that the code's folders include each other only downwards.

The game is built in floors, each a folder and a static library that links
only the floors below it. This reads every #include "..." line of the game's
sources and fails, naming file and line, when a folder includes a folder
above it (or one it is not allowed to see). Tests, benchmarks and fuzz
targets stand on top and may include anything.

Not yet run by CTest: the folders are still being put on their floors.

usage: floors.py [SOURCE_DIR]   (default: the repository this file is in)
"""
import os
import re
import sys

# Floors from the ground up. A folder may include its own files and those of
# every folder on a lower floor.
FLOORS = [
    ["base"],
    ["platform"],
    ["state"],
    ["loop"],
    ["gfx"],
    ["audio"],
    ["data"],
    ["battle"],
    ["field"],
    ["menus"],
    ["story"],
    ["shell"],
]
ON_TOP = {"tests", "bench", "fuzz"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def floor_of(folder):
    for rank, names in enumerate(FLOORS):
        if folder in names:
            return rank
    return None


def check(source):
    problems = []
    for top in sorted(os.listdir(source)):
        path = os.path.join(source, top)
        if top in ON_TOP or top.startswith(".") or not os.path.isdir(path):
            continue
        for folder, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                file = os.path.join(folder, name)
                rel = os.path.relpath(file, source)
                mine = floor_of(top)
                with open(file, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1).split("/")[0] if "/" in m.group(1) else None
                        if target is None:
                            continue  # a file of the same folder
                        theirs = floor_of(target)
                        if mine is None:
                            problems.append(f"{rel}:{number}: the folder {top}/ is on no floor")
                            break
                        if theirs is None:
                            problems.append(f"{rel}:{number}: includes {m.group(1)}, whose folder is on no floor")
                        elif theirs > mine:
                            problems.append(f"{rel}:{number}: {top}/ includes {m.group(1)} from a floor above it")
    return problems


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))))
    problems = check(source)
    for p in problems:
        print(p)
    if problems:
        print(f"FAIL: {len(problems)} includes run against the floors")
        return 1
    print("ok: every include runs down the floors")
    return 0


if __name__ == "__main__":
    sys.exit(main())
