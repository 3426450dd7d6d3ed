"""Checks that the numbers which mean something are spelled by their names.

Story flags, key flags, the motion slots, sound effects, music pieces, choice
lists and settings entries each have names in state/ (and the choice lists in
data/choice_lists.h). This fails, naming file and line, where one of them is
indexed or called with a bare number anywhere else in the game, its tests,
benchmarks or fuzz targets.

usage: names.py [SOURCE_DIR]   (default: the repository this file is in)
"""
import os
import re
import sys

from sources import source_files

BARE = [
    (re.compile(r"\bStoryFlags\[\s*\d"), "a story flag by number"),
    (re.compile(r"\bFlag\(g,\s*\d"), "a story flag by number"),
    (re.compile(r"\bKeyFlags\[\s*\d"), "a key flag by number"),
    (re.compile(r"\bMotion\[\s*\d"), "a motion slot by number"),
    (re.compile(r"\bPlaySe\(\s*\w+,\s*\d"), "a sound effect by number"),
    (re.compile(r"\bPlayBgm\(\s*\w+,\s*\d"), "a music piece by number"),
    (re.compile(r"\bChooseMenu\(\s*\w+,\s*\d"), "a choice list by number"),
    (re.compile(r"\bSettings\[\s*\d"), "a settings entry by number"),
]
# Where the names are given: the only places a number may stand for one.
HOMES = {"state", os.path.join("data", "choice_lists.h")}
SKIP = {"build", "tools", "assets", "po", "packaging", "scripts"}


def check(source):
    problems = []
    for top, rel, full in source_files(source, SKIP):
        if top in HOMES or rel in HOMES:
            continue
        with open(full, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                code = line.split("//")[0]
                for pattern, what in BARE:
                    if pattern.search(code):
                        problems.append(f"{rel}:{number}: {what}: {line.strip()}")
    return problems


def main():
    here = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    source = sys.argv[1] if len(sys.argv) > 1 else here
    problems = check(source)
    for p in problems:
        print(p)
    if problems:
        print(f"FAIL: {len(problems)} numbers that mean something are not spelled by name")
        return 1
    print("ok: flags, keys, motion slots, sounds, music, choice lists and settings are spelled by name")
    return 0


if __name__ == "__main__":
    sys.exit(main())
