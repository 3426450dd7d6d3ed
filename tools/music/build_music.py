#!/usr/bin/env python3
"""Build the game's background music.

Compiles the ABC sources in assets/music/ with abc2midi into the Standard
MIDI Files bg01.mid ... bg14.mid of the data folder, then tidies each file so
that it loops cleanly:

* every track ends on the same tick, the bar line after the last note
  (abc2midi leaves its end-of-track markers a few ticks late);
* every channel gets an All Notes Off and a Sustain Off at that tick;
* abc2midi warnings about bars or voices of the wrong length stop the build,
  since a voice that drifts out of step ruins the loop.

bg04.mid is not used by any music number; it is written as a copy of bg01.mid
so that the full set of file names exists.

Usage: build_music.py --out DATA_DIR [--keep-going]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import smf  # noqa: E402  (exits with one line when mido is missing)
import mido  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCE_DIR = os.path.join(REPO, "assets", "music")

# Output file -> ABC source in assets/music.
PIECES = [
    ("bg01.mid", "bg01.abc"),
    ("bg02.mid", "bg02.abc"),
    ("bg03.mid", "bg03.abc"),
    ("bg05.mid", "bg05.abc"),
    ("bg06.mid", "bg06.abc"),
    ("bg07.mid", "bg07.abc"),
    ("bg08.mid", "bg08.abc"),
    ("bg09.mid", "bg09.abc"),
    ("bg10.mid", "bg10.abc"),
    ("bg11.mid", "bg11.abc"),
    ("bg12.mid", "bg12.abc"),
    ("bg13.mid", "bg13.abc"),
    ("bg14.mid", "bg14.abc"),
]
# Files that are byte copies of another built file.
COPIES = [("bg04.mid", "bg01.mid")]

# abc2midi messages that mean the source is wrong, not merely unusual.
FATAL_MARKERS = ("Error", "error", "quarter notes long", "units instead of", "Bar ")


class BuildError(Exception):
    pass


def bar_lines(song, upto):
    """Ticks of the bar lines from 0 to at least `upto`, following time signatures."""
    sigs = {}
    for track in song.tracks:
        for msg in smf.absolute(track):
            if msg.type == "time_signature":
                sigs[msg.time] = (msg.numerator, msg.denominator)
    if 0 not in sigs:
        sigs[0] = (4, 4)
    changes = sorted(sigs.items())
    lines = [0]
    tick = 0
    idx = 0
    while tick < upto:
        while idx + 1 < len(changes) and changes[idx + 1][0] <= tick:
            idx += 1
        num, den = changes[idx][1]
        bar = song.ticks_per_beat * 4 * num // den
        tick += bar
        lines.append(tick)
    return lines


def control(tick, channel, number, value):
    return mido.Message("control_change", channel=channel, control=number, value=value, time=tick)


def tidy(song, name):
    """Cut every track at the bar line after the last note and close all notes."""
    tracks = [smf.absolute(track) for track in song.tracks]
    last_sound = 0
    for track in tracks:
        for msg in track:
            if msg.type in ("note_on", "note_off"):
                last_sound = max(last_sound, msg.time)
    if last_sound == 0:
        raise BuildError("%s: no notes" % name)
    lines = bar_lines(song, last_sound)
    end = next(t for t in lines if t >= last_sound)
    # abc2midi starts every voice one tick late; the last note-off can be one
    # tick past the bar line it belongs to.
    if end - last_sound > song.ticks_per_beat and last_sound - lines[lines.index(end) - 1] <= 2:
        end = lines[lines.index(end) - 1]
    claimed = set()
    for idx, track in enumerate(tracks):
        hanging = smf.hanging_notes(track)
        if hanging:
            raise BuildError("%s: track %d leaves notes sounding: %s" % (name, idx, hanging))
        body = [msg for msg in track if msg.type != "end_of_track"]
        for msg in body:
            if msg.time > end:
                if msg.type in ("note_on", "note_off"):
                    msg.time = end
                else:
                    raise BuildError("%s: track %d has events after the last bar" % (name, idx))
        channels = sorted({msg.channel for msg in body if not msg.is_meta and hasattr(msg, "channel")})
        # Start from a known mixer state on every channel this track owns:
        # the player may keep controller values from the previous piece.
        start = []
        for ch in sorted({msg.channel for msg in body if smf.is_note_on(msg)}):
            if ch in claimed:
                continue
            claimed.add(ch)
            early = {msg.control for msg in body
                     if msg.type == "control_change" and msg.channel == ch and msg.time <= 1}
            start.append(control(0, ch, 121, 0))
            for number, value in ((7, 100), (10, 64), (91, 40), (93, 0)):
                if number not in early:
                    start.append(control(0, ch, number, value))
        body = start + body
        for ch in channels:
            body.append(control(end, ch, 64, 0))
            body.append(control(end, ch, 123, 0))
        body.append(mido.MetaMessage("end_of_track", time=end))
        # Stable sort keeps abc2midi's order within a tick; note-offs at the
        # cut point already precede the controllers appended after them.
        body.sort(key=lambda msg: msg.time)
        song.tracks[idx] = smf.relative(body)
    return song


def compile_abc(abc2midi, src, workdir):
    out = os.path.join(workdir, "out.mid")
    if os.path.exists(out):
        os.remove(out)
    proc = subprocess.run([abc2midi, src, "-o", out], cwd=workdir,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          universal_newlines=True)
    messages = [line for line in proc.stdout.splitlines()
                if line.strip() and not line.startswith("writing MIDI file")
                and "abc2midi" not in line]
    fatal = [m for m in messages if any(k in m for k in FATAL_MARKERS)]
    if proc.returncode != 0 or fatal or not os.path.exists(out):
        raise BuildError("abc2midi failed on %s:\n  %s" % (src, "\n  ".join(messages or ["exit %d" % proc.returncode])))
    for m in messages:
        print("  abc2midi: %s" % m, file=sys.stderr)
    with open(out, "rb") as f:
        return f.read()


def build_one(abc2midi, src, workdir, name):
    raw = compile_abc(abc2midi, src, workdir)
    song = smf.parse(raw)
    return smf.to_bytes(tidy(song, name))


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="data folder to write the .mid files into")
    ap.add_argument("--only", action="append", help="build only this output file (repeatable)")
    args = ap.parse_args(argv)

    abc2midi = shutil.which("abc2midi")
    if not abc2midi:
        print("build_music: abc2midi not found (install the Debian package abcmidi)", file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    built = {}
    failed = False
    with tempfile.TemporaryDirectory(prefix="zv-music-") as workdir:
        for out_name, src_name in PIECES:
            if args.only and out_name not in args.only:
                continue
            src = os.path.join(SOURCE_DIR, src_name)
            try:
                data = build_one(abc2midi, src, workdir, out_name)
            except (BuildError, smf.SmfError, OSError) as exc:
                print("build_music: %s" % exc, file=sys.stderr)
                failed = True
                continue
            built[out_name] = data
            write_if_changed(os.path.join(args.out, out_name), data)
    for out_name, from_name in COPIES:
        if from_name in built:
            write_if_changed(os.path.join(args.out, out_name), built[from_name])
    if failed:
        return 1
    print("build_music: %d files in %s" % (len(built) + len(COPIES), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
