#!/usr/bin/env python3
"""Render the built music to WAVE and measure it (a listening aid).

For each bgNN.mid in DATA_DIR: render with fluidsynth the way the game plays
it (its synth settings and SoundFont, see loudness.py), measure length, RMS
level and peak with sox, and draw a spectrogram.
Prints one line per piece; files go to --work (default /tmp/zv-music-render).

Usage: render_music.py DATA_DIR [--work DIR] [--soundfont FILE] [--only bg01.mid]
"""

import argparse
import glob
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402


def sox_stat(wav):
    proc = subprocess.run(["sox", wav, "-n", "stat"], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, universal_newlines=True)
    stats = {}
    for line in proc.stdout.splitlines():
        m = re.match(r"\s*([A-Za-z ()]+?):\s+(-?[0-9.]+)", line)
        if m:
            stats[m.group(1).strip()] = float(m.group(2))
    return stats


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("data_dir")
    ap.add_argument("--work", default="/tmp/zv-music-render")
    ap.add_argument("--soundfont")
    ap.add_argument("--only", action="append")
    ap.add_argument("--no-png", action="store_true")
    args = ap.parse_args()
    sf = args.soundfont or loudness.game_soundfont()
    settings = loudness.game_synth_settings()
    if not sf or loudness.missing_tools():
        print("render_music: needs fluidsynth, sox and a GM SoundFont", file=sys.stderr)
        return 2
    os.makedirs(args.work, exist_ok=True)
    print("%-9s %8s %8s %8s %8s" % ("file", "seconds", "RMS dB", "peak", "RMS"))
    for mid in sorted(glob.glob(os.path.join(args.data_dir, "bg*.mid"))):
        name = os.path.basename(mid)
        if args.only and name not in args.only:
            continue
        base = os.path.join(args.work, name[:-4])
        loudness.render(mid, base + ".wav", sf, settings)
        st = sox_stat(base + ".wav")
        rms = st.get("RMS     amplitude", st.get("RMS amplitude", 0.0))
        peak = max(st.get("Maximum amplitude", 0.0), -st.get("Minimum amplitude", 0.0))
        db = loudness.rms_db(base + ".wav")
        print("%-9s %8.1f %8.1f %8.3f %8.4f" % (name, st.get("Length (seconds)", 0), db, peak, rms))
        if not args.no_png:
            subprocess.run(["sox", base + ".wav", "-n", "remix", "-", "rate", "12k", "spectrogram",
                            "-x", "1400", "-y", "300", "-z", "70", "-t", name, "-o", base + ".png"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return 0


if __name__ == "__main__":
    sys.exit(main())
