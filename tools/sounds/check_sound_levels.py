#!/usr/bin/env python3
"""Check that the sound effects sit at the music's loudness, as the game plays them.

Usage: check_sound_levels.py DATA_DIR

The game adds an effect to the music as it is, at full gain, the mono
samples copied to both channels (the mixer in platform/sdl/sdl_audio.cpp;
the audio tests on the real path hold it to that, sample for sample). That
is the balance at the default volumes, music and effects both at 100 %: the
player's volumes only scale each of them down from there. A new
effect cuts off the one still playing, and some effects are started again
and again faster than they last (PLAYED_EVERY): then what is heard is the
beginning of the effect, over and over.

Level of an effect: the RMS level in dB of full scale of its loudest 200 ms
as the game plays it, once and (where the game does so) restarted; the
louder of the two counts. The ear sums a sound's energy over about 200 ms,
so this follows how loud a hit, a blip or a long spell sounds; a sound
shorter than that is measured over its own length, which if anything counts
it louder than it sounds.

Level of the music: the median of the RMS levels of the music room's pieces,
rendered and measured exactly as the music's own level check does
(tools/music/check_music.py, loudness.py).

Every effect must lie within ABOVE_DB above and BELOW_DB below that median:
no louder over the music than one piece may be over another, and not so far
under it that the music's louder passages swallow it. And no effect may clip
in the mix: its peak added to the loudest peak of the music stays under full
scale. Exits non-zero with one line per fault.
"""
import math
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "music"))
import check_sounds  # noqa: E402
import check_music  # noqa: E402
import loudness  # noqa: E402

ABOVE_DB = 3.0
BELOW_DB = 8.0
WINDOW = 0.2   # seconds

# Effect -> the shortest time in ms after which the game starts it again,
# cutting it off.
PLAYED_EVERY = {
    2: 33,    # the cursor, with an arrow held (the pad repeats every 33 ms)
    4: 80,    # the red flashes, one per 80 ms flash of the field
    15: 40,   # the rock push (every second 20 ms frame); ki bullets and slot reels every 50 ms
    17: 20,   # the charge of the V-shine: every 120 ms, faster and faster down to 20 ms
}
# How long a restarted effect is heard for the measurement: longer than the window.
STREAM_SECONDS = 1.0


def db(x):
    return 20 * math.log10(max(x, 1e-12))


def loudest_rms(x, rate, window=WINDOW):
    """RMS of the loudest `window` seconds of x (all of x when shorter); x in -1..1."""
    w = max(1, min(len(x), int(round(window * rate))))
    sums = [0.0]
    for v in x:
        sums.append(sums[-1] + v * v)
    hop = max(1, w // 20)
    starts = list(range(0, len(x) - w + 1, hop))
    if starts[-1] != len(x) - w:
        starts.append(len(x) - w)
    return math.sqrt(max(sums[i + w] - sums[i] for i in starts) / w)


def as_played(x, rate, every_ms=None):
    """The samples heard when the game plays x once, or starts it again every `every_ms`."""
    if every_ms is None:
        return x
    step = int(round(every_ms / 1000 * rate))
    piece = x[:step] + [0.0] * max(0, step - len(x))
    return piece * max(1, math.ceil(STREAM_SECONDS * rate / step))


def effect_level(x, rate, every_ms=None):
    """(level in dB, how it was played) of one effect: the louder of once and restarted."""
    once = db(loudest_rms(x, rate))
    if every_ms is None:
        return once, "once"
    again = db(loudest_rms(as_played(x, rate, every_ms), rate))
    return (again, "every %d ms" % every_ms) if again > once else (once, "once")


def band_problems(effects, median, music_peak_db):
    """Faults of {name: (level dB, how, peak dBFS)} against the music's median
    level and its loudest peak."""
    faults = []
    headroom = 1.0 - 10 ** (music_peak_db / 20)
    for name, (level, how, peak) in sorted(effects.items()):
        off = level - median
        if off > ABOVE_DB or off < -BELOW_DB:
            faults.append("%s: plays (%s) at %.1f dB, %+.1f dB from the music's median %.1f dB "
                          "(allowed: %+.0f to %+.0f dB)" % (name, how, level, off, median, -BELOW_DB, ABOVE_DB))
        if 10 ** (peak / 20) > headroom:
            faults.append("%s: peak %.1f dBFS on top of the music's peak %.1f dBFS clips the mix"
                          % (name, peak, music_peak_db))
    return faults


def self_check():
    """The measure itself: a known tone, and a restarted sound heard by its start."""
    faults = []
    rate = 1000
    tone = [0.5 * math.sin(2 * math.pi * 50 * i / rate) for i in range(rate)]
    if abs(db(loudest_rms(tone, rate)) - db(0.5 / math.sqrt(2))) > 0.1:
        faults.append("the level of a steady sine is measured wrong")
    # A loud 10 ms start and a quiet tail: played once the tail dilutes it,
    # restarted every 10 ms only the loud start is heard.
    hit = [0.8] * 10 + [0.01] * 290
    once, _ = effect_level(hit, rate)
    again, how = effect_level(hit, rate, 10)
    if not (how == "every 10 ms" and abs(again - db(0.8)) < 0.1 and once < again - 10):
        faults.append("a restarted effect is not measured by the part that is heard")
    return faults


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    data_dir = argv[1]
    faults = self_check()
    effects = {}
    for n in range(1, check_sounds.COUNT + 1):
        name = "s%02d.wav" % n
        try:
            with open(os.path.join(data_dir, name), "rb") as f:
                _, rate, x = check_sounds.read_wave(f.read())
        except (OSError, ValueError) as e:
            faults.append("%s: cannot be read: %s" % (name, e))
            continue
        if not x:
            faults.append("%s: no samples" % name)
            continue
        x = [v / 32768 for v in x]
        level, how = effect_level(x, rate, PLAYED_EVERY.get(n))
        effects[name] = (level, how, db(max(abs(v) for v in x)))

    music, problems = check_music.measure_levels(data_dir, check_music.MUSIC_ROOM, measure=loudness.levels_db)
    faults += problems
    if music:
        median = statistics.median(rms for rms, _ in music.values())
        music_peak = max(peak for _, peak in music.values())
        faults += band_problems(effects, median, music_peak)
        print("check_sound_levels: music median %.1f dB RMS, loudest peak %.1f dBFS; effects as played "
              "(dB over 200 ms): %s" % (median, music_peak,
                                        ", ".join("%s %.1f" % (k[:-4], v[0]) for k, v in sorted(effects.items()))))
    elif not problems:
        faults.append("no music to measure the effects against")
    for line in faults:
        print("check_sound_levels: " + line, file=sys.stderr)
    if faults:
        return 1
    print("check_sound_levels: %d effects within %+.0f..%+.0f dB of the music" % (len(effects), -BELOW_DB, ABOVE_DB))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
