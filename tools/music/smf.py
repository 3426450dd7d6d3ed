"""Standard MIDI Files for the music tools, read and written through mido
(Debian's python3-mido).

mido does the file format; this module adds what the music build and check
need on top of it: a stricter reading (what the game's player must be able to
take), tracks as lists of messages whose `time` is the absolute tick instead
of the delta, and notes left sounding. Seconds come from mido itself: playing
a MidiFile (iterating it) follows the tempo map.
"""

import io
import sys

try:
    import mido
except ImportError:
    sys.exit("the music tools need mido: install the Debian package python3-mido")


class SmfError(Exception):
    pass


def parse(raw):
    """A mido.MidiFile from the bytes of a format 0 or 1 file, or SmfError.

    Beyond what mido checks: ticks per quarter note (not SMPTE time), one
    track for format 0, and every track closed by exactly one End of Track.
    """
    try:
        song = mido.MidiFile(file=io.BytesIO(raw))
    except EOFError as exc:
        raise SmfError("the file ends in the middle of a chunk") from exc
    except (OSError, ValueError, KeyError, IndexError) as exc:
        raise SmfError(str(exc) or type(exc).__name__) from exc
    if song.type not in (0, 1):
        raise SmfError("unsupported format %d" % song.type)
    if song.ticks_per_beat <= 0:
        raise SmfError("SMPTE or zero time division is not supported")
    if song.type == 0 and len(song.tracks) != 1:
        raise SmfError("format 0 with %d tracks" % len(song.tracks))
    for idx, track in enumerate(song.tracks):
        ends = [i for i, msg in enumerate(track) if msg.type == "end_of_track"]
        if not ends:
            raise SmfError("track %d has no End of Track" % idx)
        if ends != [len(track) - 1]:
            raise SmfError("track %d has events after its End of Track" % idx)
    return song


def to_bytes(song):
    out = io.BytesIO()
    song.save(file=out)
    return out.getvalue()


def absolute(track):
    """The track's messages as copies whose time is the absolute tick."""
    tick = 0
    out = []
    for msg in track:
        tick += msg.time
        out.append(msg.copy(time=tick))
    return out


def relative(messages):
    """A mido.MidiTrack of messages at absolute ticks (sorted), delta times again."""
    track = mido.MidiTrack()
    tick = 0
    for msg in messages:
        if msg.time < tick:
            raise SmfError("messages out of time order at tick %d" % msg.time)
        track.append(msg.copy(time=msg.time - tick))
        tick = msg.time
    return track


def is_note_off(msg):
    return msg.type == "note_off" or (msg.type == "note_on" and msg.velocity == 0)


def is_note_on(msg):
    return msg.type == "note_on" and msg.velocity > 0


def hanging_notes(messages):
    """Notes still sounding at the end of a list of messages: sorted (channel, key)."""
    on = {}
    for msg in messages:
        if is_note_on(msg):
            key = (msg.channel, msg.note)
            on[key] = on.get(key, 0) + 1
        elif is_note_off(msg):
            key = (msg.channel, msg.note)
            if on.get(key):
                on[key] -= 1
    return sorted(k for k, n in on.items() if n > 0)
