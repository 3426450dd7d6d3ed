"""Checks the sound effects s01.wav ... s28.wav in a data folder.

Usage: check_sounds.py <DATA_DIR>

For every effect: the file exists; it is a well-formed RIFF WAVE holding
16-bit PCM, mono or stereo, at 22050 or 44100 Hz; its length suits its use
(the cursor, confirm and cancel blips stay under 120 ms); it starts at once
(no leading silence: a new effect cuts off the old one, so latency is heard);
it begins and ends near zero (no clicks); it is not silent and does not
clip (how loud it is against the music is check_sound_levels.py's part). The
files must also be exactly what the descriptions in assets/sounds build now
(a stale data folder or a non-deterministic build both fail).
Exits non-zero with one line per fault.
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import sfx  # noqa: E402
import build_sounds  # noqa: E402

COUNT = 28
UI = {2, 3, 24}                       # cursor, confirm, cancel
SHORT = {4, 5, 14, 15, 17, 23, 28}    # hits, misses and knocks that are often cut off or repeated


def dbfs(x):
    return 20 * math.log10(max(x, 1e-9) / 32768)


def duration_range(n):
    if n in UI:
        return 0.02, 0.12
    if n in SHORT:
        return 0.05, 0.6
    return 0.2, 3.5


def read_wave(data):
    """Parse a RIFF WAVE; returns (channels, rate, samples of channel 0) or raises ValueError."""
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAVE file")
    riff_size = struct.unpack_from("<I", data, 4)[0]
    if riff_size + 8 != len(data):
        raise ValueError(f"RIFF size {riff_size} does not match the file length {len(data)}")
    pos = 12
    fmt = None
    pcm = None
    while pos + 8 <= len(data):
        cid, size = struct.unpack_from("<4sI", data, pos)
        body = data[pos + 8:pos + 8 + size]
        if len(body) != size:
            raise ValueError(f"chunk {cid!r} runs past the end of the file")
        if cid == b"fmt ":
            if size < 16:
                raise ValueError("fmt chunk too short")
            fmt = struct.unpack_from("<HHIIHH", body)
        elif cid == b"data":
            pcm = body
        pos += 8 + size + (size & 1)
    if fmt is None or pcm is None:
        raise ValueError("missing fmt or data chunk")
    tag, channels, rate, byte_rate, align, bits = fmt
    if tag != 1:
        raise ValueError(f"format tag {tag}, expected 1 (PCM)")
    if bits != 16:
        raise ValueError(f"{bits} bits per sample, expected 16")
    if channels not in (1, 2):
        raise ValueError(f"{channels} channels, expected 1 or 2")
    if rate not in (22050, 44100):
        raise ValueError(f"sample rate {rate}, expected 22050 or 44100")
    if align != 2 * channels or byte_rate != rate * align:
        raise ValueError(f"inconsistent block align {align} / byte rate {byte_rate}")
    if len(pcm) % align:
        raise ValueError("data chunk is not a whole number of frames")
    frames = len(pcm) // align
    allv = struct.unpack(f"<{frames * channels}h", pcm)
    return channels, rate, list(allv[::channels])


def check_effect(n, data):
    """Returns a list of fault descriptions for effect n."""
    name = f"s{n:02d}.wav"
    try:
        channels, rate, x = read_wave(data)
    except ValueError as e:
        return [f"{name}: {e}"]
    faults = []
    if not x:
        return [f"{name}: no samples"]
    dur = len(x) / rate
    lo, hi = duration_range(n)
    if not lo <= dur <= hi:
        faults.append(f"{name}: lasts {dur * 1000:.0f} ms, expected {lo * 1000:.0f}-{hi * 1000:.0f} ms")
    peak = max(abs(v) for v in x)
    if peak < 32768 * 10 ** (-30 / 20):
        faults.append(f"{name}: too quiet or silent (peak {dbfs(peak):.1f} dBFS)")
    if peak > 32768 * 10 ** (-0.5 / 20):
        faults.append(f"{name}: peak {dbfs(peak):.1f} dBFS, clips or nearly clips")
    loud = sfx.short_term_rms([v / 32768 for v in x]) * 32768
    if loud < 32768 * 10 ** (-40 / 20):
        faults.append(f"{name}: barely audible (loudest 50 ms at {dbfs(loud):.1f} dBFS)")
    # onset: the first sample above -50 dBFS must come within 2 ms (UI) or 6 ms
    limit = (0.002 if n in UI else 0.006) * rate
    onset = next((i for i, v in enumerate(x) if abs(v) >= 104), len(x))
    if onset > limit:
        faults.append(f"{name}: starts after {onset / rate * 1000:.1f} ms of silence")
    for where, v in (("first", x[0]), ("last", x[-1])):
        if abs(v) > 328:
            faults.append(f"{name}: {where} sample is {v}, not near zero (clicks)")
    return faults


def check_parser():
    """The description reader must name the file and line of a mistake."""
    faults = []
    cases = [
        ("[effect]\n[part a]\nwave = sine\nfrobnicate = 3\n", "x.sfx:4"),
        ("[part a]\nwave = organ\n", "x.sfx:2"),
        ("[part a]\nwave = sine\npitch = 0.1:440 0:880\n", "x.sfx:3"),
        ("[effect]\nlevel = -3\n", "no [part"),
        ("[part a]\npitch = 440\n", "has no 'wave'"),
    ]
    for text, expect in cases:
        try:
            sfx.parse(text, "x.sfx")
            faults.append(f"parser accepted a broken description ({expect})")
        except sfx.SfxError as e:
            if expect not in str(e):
                faults.append(f"parser message {str(e)!r} does not mention {expect!r}")
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    data_dir = sys.argv[1]
    faults = check_parser()
    for n in range(1, COUNT + 1):
        path = os.path.join(data_dir, f"s{n:02d}.wav")
        if not os.path.isfile(path):
            faults.append(f"s{n:02d}.wav: missing in {data_dir}")
            continue
        with open(path, "rb") as f:
            data = f.read()
        faults += check_effect(n, data)
        try:
            fresh = sfx.build_file(build_sounds.source_path(n), n)
        except (OSError, sfx.SfxError) as e:
            faults.append(f"s{n:02d}: description does not build: {e}")
            continue
        if fresh != data:
            faults.append(f"s{n:02d}.wav: differs from what assets/sounds/s{n:02d}.sfx builds now "
                          "(stale data folder, or the build is not deterministic)")
    for line in faults:
        print("check_sounds: " + line, file=sys.stderr)
    if faults:
        return 1
    print(f"check_sounds: {COUNT} effects OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
