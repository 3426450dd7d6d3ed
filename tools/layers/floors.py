"""Checks that the game's floors only ever reach down.

The game is built in floors, each a folder and a static library that links
only the floors below it; CMakeLists.txt lists them (ZV_FLOORS), from the
ground up. This check fails, naming what is wrong, when

  - a source file includes a file of a folder above its own, or of a folder
    on no floor (tests, benchmarks and fuzz targets stand on top and may
    include anything), or a game source lies outside every floor;
  - given a build folder: a floor's library needs a symbol that only a
    library above it defines (so it could not link without that floor).

usage: floors.py [SOURCE_DIR [BUILD_DIR]]
  SOURCE_DIR defaults to the repository this file is in.
"""
import os
import re
import subprocess
import sys

from sources import SOURCE, source_files

ON_TOP = {"tests", "bench", "fuzz", "tools", "assets", "packaging", "scripts", "po"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_floors(source):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        m = re.search(r"set\(ZV_FLOORS\s+([^)]*)\)", f.read())
    if not m:
        raise SystemExit("CMakeLists.txt has no set(ZV_FLOORS ...) line")
    return m.group(1).split()


def check_includes(source, floors):
    rank = {name: i for i, name in enumerate(floors)}
    problems = [f"{top}: a source file outside every floor" for top in sorted(os.listdir(source))
                if top.endswith(SOURCE) and os.path.isfile(os.path.join(source, top))]
    for top, rel, full in source_files(source, ON_TOP):
        mine = rank.get(top)
        if mine is None:
            problems.append(f"{rel}: the folder {top}/ is on no floor")
            continue
        with open(full, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m or "/" not in m.group(1):
                    continue  # a file of the same folder
                target = m.group(1).split("/")[0]
                theirs = rank.get(target)
                if theirs is None:
                    problems.append(f"{rel}:{number}: includes {m.group(1)}, whose folder is on no floor")
                elif theirs > mine:
                    problems.append(f"{rel}:{number}: {top}/ includes {m.group(1)} from a floor above it")
    return problems


def symbols(archive):
    """The strong symbols an archive defines, and those it needs."""
    out = subprocess.run(["nm", "-g", archive], capture_output=True, text=True, check=True).stdout
    defined, needed = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == "U":
            needed.add(parts[1])
        elif len(parts) == 3 and parts[1] in "TDBR":
            defined.add(parts[2])
    return defined, needed - defined


def check_links(build, floors):
    problems = []
    tables = []
    for name in floors:
        archive = os.path.join(build, f"libzv_{name}.a")
        if not os.path.exists(archive):
            return [f"{archive}: not built (build the game first)"]
        tables.append(symbols(archive))
    for low, name in enumerate(floors):
        for high in range(low + 1, len(floors)):
            for symbol in sorted(tables[low][1] & tables[high][0]):
                demangled = subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip()
                problems.append(f"libzv_{name}.a needs {demangled or symbol}, defined up in libzv_{floors[high]}.a")
    return problems


def main():
    here = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    source = sys.argv[1] if len(sys.argv) > 1 else here
    floors = read_floors(source)
    problems = check_includes(source, floors)
    if len(sys.argv) > 2:
        problems += check_links(sys.argv[2], floors)
    for p in problems:
        print(p)
    if problems:
        print(f"FAIL: {len(problems)} reaches up the floors ({' < '.join(floors)})")
        return 1
    print(f"ok: every floor reaches only down ({' < '.join(floors)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
