"""Builds every picture of the game into <out>/gfx as RGBA PNG files.

Each picture group lives in its own module with a build(out_dir) function;
this driver runs them all so the build has a single command to call.
"""
import argparse
import importlib
import os
import sys

GROUPS = ["frames", "tiles", "sprites", "enemies", "effects", "backgrounds"]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="data folder; pictures go to <out>/gfx")
    ap.add_argument("--only", nargs="*", help="build only these groups")
    args = ap.parse_args()
    gfx = os.path.join(args.out, "gfx")
    os.makedirs(gfx, exist_ok=True)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    for name in args.only or GROUPS:
        try:
            mod = importlib.import_module(name)
        except ModuleNotFoundError as e:
            if e.name == name:
                print(f"build_pictures: group '{name}' not written yet, skipped", file=sys.stderr)
                continue
            raise
        mod.build(gfx)


if __name__ == "__main__":
    main()
