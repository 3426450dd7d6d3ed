"""Synthesises the game's sound effects s01.wav ... s28.wav into the data folder.

Each effect is described by assets/sounds/sNN.sfx (see assets/sounds/README.md);
tools/sounds/sfx.py turns a description into 16-bit mono PCM at 44100 Hz.
Output is deterministic: the same descriptions give the same bytes.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sfx  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCES = os.path.join(ROOT, "assets", "sounds")
COUNT = 28


def source_path(number):
    return os.path.join(SOURCES, f"s{number:02d}.sfx")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="data folder; the effects are written straight into it")
    ap.add_argument("--only", type=int, nargs="*", help="build only these effect numbers")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    numbers = args.only or range(1, COUNT + 1)
    for n in numbers:
        try:
            data = sfx.build_file(source_path(n), n)
        except (OSError, sfx.SfxError) as e:
            print(f"build_sounds: {e}", file=sys.stderr)
            return 1
        target = os.path.join(args.out, f"s{n:02d}.wav")
        tmp = target + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
