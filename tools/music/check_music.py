#!/usr/bin/env python3
"""Check the built music files in a data folder.

Every bgNN.mid the game can ask for must exist, be a well-formed Standard
MIDI File, contain melody, bass, harmony and drums, release every note, end
all its tracks together on a bar line with All Notes Off on every channel
(so the restart of the loop starts from silence), and last a plausible time.
The thirteen pieces of the music room must all be different, and all be
played at one level: rendered the way the game plays them (its synthesizer
settings and SoundFont, see loudness.py), each piece's RMS level must lie
within LEVEL_SPREAD_DB of the median of the set.

Usage: check_music.py DATA_DIR
"""

import hashlib
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402
import smf  # noqa: E402  (exits with one line when mido is missing)
import mido  # noqa: E402
from build_music import bar_lines  # noqa: E402

# File -> (shortest, longest) playing time in seconds before it repeats.
EXPECTED = {
    "bg01.mid": (45, 240),
    "bg02.mid": (45, 240),
    "bg03.mid": (45, 240),
    "bg04.mid": (20, 240),   # no music number plays it; a copy of bg01
    "bg05.mid": (45, 240),
    "bg06.mid": (45, 240),
    "bg07.mid": (45, 240),
    "bg08.mid": (45, 240),
    "bg09.mid": (45, 240),
    "bg10.mid": (45, 240),
    "bg11.mid": (45, 240),
    "bg12.mid": (45, 240),
    "bg13.mid": (120, 420),  # carries the ending and the staff roll
    "bg14.mid": (45, 240),
}
# The thirteen pieces of the music room, which must all differ.
MUSIC_ROOM = ["bg01.mid", "bg03.mid", "bg10.mid", "bg05.mid", "bg07.mid", "bg06.mid",
              "bg09.mid", "bg02.mid", "bg11.mid", "bg08.mid", "bg14.mid", "bg12.mid",
              "bg13.mid"]
DRUM_CHANNEL = 9
# No piece may be this much louder or quieter than the median piece (dB RMS).
LEVEL_SPREAD_DB = 3.0


def check_song(name, song, limits):
    """Return a list of problems with one parsed file."""
    problems = []
    tracks = [smf.absolute(trk) for trk in song.tracks]
    notes = [msg for trk in tracks for msg in trk if smf.is_note_on(msg)]
    if len(notes) < 100:
        problems.append("only %d notes" % len(notes))
    channels = {ev.channel for ev in notes}
    if DRUM_CHANNEL not in channels:
        problems.append("no drums (nothing on MIDI channel 10)")
    if len(channels - {DRUM_CHANNEL}) < 3:
        problems.append("fewer than three pitched parts (melody, bass, harmony): channels %s"
                        % sorted(c + 1 for c in channels))

    for idx, trk in enumerate(tracks):
        hanging = smf.hanging_notes(trk)
        if hanging:
            problems.append("track %d leaves notes sounding at its end: %s"
                            % (idx, ", ".join("ch%d key %d" % (c + 1, k) for c, k in hanging[:5])))
    # Across tracks too: a note started in one track and never ended anywhere.
    merged = sorted((msg for trk in tracks for msg in trk), key=lambda msg: msg.time)
    if smf.hanging_notes(merged):
        problems.append("notes left sounding at the end of the piece")

    ends = {trk[-1].time for trk in tracks if trk}
    end = max(ends)
    if len(ends) != 1:
        problems.append("tracks end at different ticks: %s" % sorted(ends))
    if end not in set(bar_lines(song, end)):
        problems.append("the piece does not end on a bar line (tick %d)" % end)
    last_sound = max((msg.time for msg in merged if msg.type in ("note_on", "note_off")), default=0)
    if end - last_sound > 8 * song.ticks_per_beat:
        problems.append("%d ticks of silence after the last note" % (end - last_sound))
    closed = {msg.channel for msg in merged
              if msg.type == "control_change" and msg.control == 123 and msg.time == end}
    missing = sorted(c + 1 for c in channels - closed)
    if missing:
        problems.append("no All Notes Off at the end on channel(s) %s" % missing)

    for msg in merged:
        if msg.type == "set_tempo" and not 40 <= mido.tempo2bpm(msg.tempo) <= 240:
            problems.append("implausible tempo %.0f bpm at tick %d" % (mido.tempo2bpm(msg.tempo), msg.time))
    seconds = song.length
    low, high = limits
    if not low <= seconds <= high:
        problems.append("lasts %.1f s, expected %d..%d s" % (seconds, low, high))
    return problems


def first_note_after(song, start):
    """Seconds from `start` (in seconds) to the next note struck, or None."""
    now = 0.0
    for msg in song:  # playing the file: times are seconds, tempo changes followed
        now += msg.time
        if smf.is_note_on(msg) and now >= start - 1e-9:
            return now - start
    return None


def note_fingerprint(song):
    h = hashlib.sha1()
    for trk in song.tracks:
        for msg in smf.absolute(trk):
            if smf.is_note_on(msg):
                h.update(b"%d:%d:%d;" % (msg.time, msg.channel, msg.note))
    return h.hexdigest()


def level_problems(levels, spread=LEVEL_SPREAD_DB):
    """Problems with a set of loudness levels {file: dB}: every piece within
    `spread` dB of the median of the set."""
    if not levels:
        return []
    median = statistics.median(levels.values())
    return ["%s: plays at %.1f dB RMS, %+.1f dB from the median %.1f dB of the music (allowed: %.0f dB)"
            % (name, db, db - median, median, spread)
            for name, db in sorted(levels.items()) if abs(db - median) > spread]


def measure_levels(data_dir, names, measure=loudness.rms_db):
    """Render each piece as the game plays it; returns ({file: measure(wav)},
    problems), by default the RMS level in dB."""
    missing = loudness.missing_tools()
    try:
        settings = loudness.game_synth_settings()
        soundfont = loudness.game_soundfont()
    except loudness.LoudnessError as exc:
        return {}, ["cannot measure the loudness: %s" % exc]
    if missing or soundfont is None:
        what = ", ".join(missing + ([] if soundfont else ["a General MIDI SoundFont"]))
        return {}, ["cannot measure the loudness without %s (scripts/deps.sh installs them)" % what]
    levels, problems = {}, []
    with tempfile.TemporaryDirectory(prefix="zv-music-level-") as work:
        for name in names:
            wav = os.path.join(work, name[:-4] + ".wav")
            try:
                loudness.render(os.path.join(data_dir, name), wav, soundfont, settings)
                levels[name] = measure(wav)
            except loudness.LoudnessError as exc:
                problems.append("%s: %s" % (name, exc))
            finally:
                if os.path.exists(wav):
                    os.remove(wav)
    return levels, problems


def main(argv):
    if len(argv) != 2:
        print("usage: check_music.py DATA_DIR", file=sys.stderr)
        return 2
    data_dir = argv[1]
    failures = []
    songs = {}
    for name, limits in sorted(EXPECTED.items()):
        path = os.path.join(data_dir, name)
        if not os.path.isfile(path):
            failures.append("%s: missing" % name)
            continue
        with open(path, "rb") as f:
            raw = f.read()
        try:
            song = smf.parse(raw)
        except smf.SmfError as exc:
            failures.append("%s: not a valid Standard MIDI File: %s" % (name, exc))
            continue
        songs[name] = song
        failures.extend("%s: %s" % (name, p) for p in check_song(name, song, limits))

    # A piece is heard as soon as it starts: a note within 40 ms (the
    # synthesizer's attack and the mixer's buffer fit in the rest of 50 ms).
    # bg02 is also started 15 ms in, where the notes struck at 0 are skipped.
    for name, song in sorted(songs.items()):
        for start in ([0.0, 0.015] if name == "bg02.mid" else [0.0]):
            wait = first_note_after(song, start)
            if wait is None or wait > 0.040:
                failures.append("%s: started %d ms in, the first note comes %s later"
                                % (name, start * 1000, "never" if wait is None else "%.0f ms" % (wait * 1000)))

    # bg02 is started a little way in (position 15): its first bar and a bit
    # must be lead-in, so the tune itself is never cut.
    if "bg02.mid" in songs:
        song = songs["bg02.mid"]
        first = min((msg.time for trk in song.tracks for msg in smf.absolute(trk)
                     if smf.is_note_on(msg) and msg.channel == 0), default=None)
        if first is None or first < 4 * song.ticks_per_beat:
            failures.append("bg02.mid: the melody starts before the fourth beat; "
                            "a start at position 15 would cut it")

    seen = {}
    for name in MUSIC_ROOM:
        if name in songs:
            fp = note_fingerprint(songs[name])
            if fp in seen:
                failures.append("%s: same notes as %s" % (name, seen[fp]))
            seen[fp] = name

    # The pieces a music number plays are heard one after another: one level.
    played = [n for n in MUSIC_ROOM if n in songs]
    levels, problems = measure_levels(data_dir, played)
    failures.extend(problems)
    failures.extend(level_problems(levels))
    if levels:
        median = statistics.median(levels.values())
        print("check_music: levels (dB RMS, median %.1f): %s" % (
            median, ", ".join("%s %.1f" % (n[:-4], levels[n]) for n in played if n in levels)))

    if failures:
        for f in failures:
            print("check_music: " + f, file=sys.stderr)
        print("check_music: %d problem(s) in %s" % (len(failures), data_dir), file=sys.stderr)
        return 1
    print("check_music: %d files OK in %s" % (len(songs), data_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
