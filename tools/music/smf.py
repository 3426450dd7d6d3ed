"""Minimal Standard MIDI File reader and writer.

Reads format 0/1 files into a list of tracks, each a list of events with
absolute tick times; writes them back with delta times and without running
status.  Used by the music build (to tidy what abc2midi produces) and by the
music check (to verify what ends up in the data folder).
"""

import struct


class SmfError(Exception):
    pass


class Event:
    """One track event.

    kind is 'note_on', 'note_off', 'control', 'program', 'pitch',
    'aftertouch', 'poly_aftertouch', 'meta' or 'sysex'.  For channel
    events data holds the data bytes; for meta events meta_type is set and
    data holds the payload.
    """

    __slots__ = ("tick", "kind", "channel", "data", "meta_type", "status")

    def __init__(self, tick, kind, channel=None, data=b"", meta_type=None, status=None):
        self.tick = tick
        self.kind = kind
        self.channel = channel
        self.data = bytes(data)
        self.meta_type = meta_type
        self.status = status

    def __repr__(self):
        if self.kind == "meta":
            return "Event(%d, meta %02x, %r)" % (self.tick, self.meta_type, self.data)
        return "Event(%d, %s, ch%s, %s)" % (self.tick, self.kind, self.channel, self.data.hex())


CHANNEL_KINDS = {
    0x80: ("note_off", 2),
    0x90: ("note_on", 2),
    0xA0: ("poly_aftertouch", 2),
    0xB0: ("control", 2),
    0xC0: ("program", 1),
    0xD0: ("aftertouch", 1),
    0xE0: ("pitch", 2),
}
KIND_STATUS = {v[0]: k for k, v in CHANNEL_KINDS.items()}


class Song:
    def __init__(self, fmt, division, tracks):
        self.format = fmt
        self.division = division
        self.tracks = tracks


def _read_varlen(buf, pos, end):
    value = 0
    for _ in range(4):
        if pos >= end:
            raise SmfError("variable-length number runs past the end of its track")
        b = buf[pos]
        pos += 1
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            return value, pos
    raise SmfError("variable-length number longer than four bytes")


def _write_varlen(value):
    if value < 0:
        raise SmfError("negative delta time")
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def parse_track(buf, pos, end):
    events = []
    tick = 0
    running = None
    saw_end = False
    while pos < end:
        if saw_end:
            raise SmfError("events after End of Track")
        delta, pos = _read_varlen(buf, pos, end)
        tick += delta
        if pos >= end:
            raise SmfError("track ends inside an event")
        status = buf[pos]
        if status == 0xFF:
            if pos + 2 > end:
                raise SmfError("truncated meta event")
            mtype = buf[pos + 1]
            length, pos = _read_varlen(buf, pos + 2, end)
            if pos + length > end:
                raise SmfError("meta event longer than its track")
            events.append(Event(tick, "meta", data=buf[pos:pos + length], meta_type=mtype))
            pos += length
            running = None
            if mtype == 0x2F:
                saw_end = True
        elif status in (0xF0, 0xF7):
            length, pos = _read_varlen(buf, pos + 1, end)
            if pos + length > end:
                raise SmfError("sysex event longer than its track")
            events.append(Event(tick, "sysex", data=buf[pos:pos + length], status=status))
            pos += length
            running = None
        else:
            if status & 0x80:
                if status >= 0xF0:
                    raise SmfError("system message 0x%02x inside a track" % status)
                running = status
                pos += 1
            elif running is None:
                raise SmfError("data byte without a running status")
            kind, nbytes = CHANNEL_KINDS[running & 0xF0]
            if pos + nbytes > end:
                raise SmfError("truncated channel event")
            data = buf[pos:pos + nbytes]
            if any(b & 0x80 for b in data):
                raise SmfError("channel event data byte with the top bit set")
            pos += nbytes
            if kind == "note_on" and data[1] == 0:
                kind = "note_off"
            events.append(Event(tick, kind, channel=running & 0x0F, data=data))
    if not saw_end:
        raise SmfError("track without End of Track")
    return events


def parse(buf):
    if len(buf) < 14 or buf[:4] != b"MThd":
        raise SmfError("no MThd header")
    hlen = struct.unpack(">I", buf[4:8])[0]
    if hlen < 6:
        raise SmfError("header chunk too short")
    fmt, ntracks, division = struct.unpack(">HHH", buf[8:14])
    if fmt not in (0, 1):
        raise SmfError("unsupported format %d" % fmt)
    if division & 0x8000:
        raise SmfError("SMPTE time division not supported")
    if division == 0:
        raise SmfError("zero ticks per quarter note")
    pos = 8 + hlen
    tracks = []
    while pos < len(buf):
        if pos + 8 > len(buf):
            raise SmfError("truncated chunk header")
        cid = buf[pos:pos + 4]
        clen = struct.unpack(">I", buf[pos + 4:pos + 8])[0]
        start, end = pos + 8, pos + 8 + clen
        if end > len(buf):
            raise SmfError("chunk %r longer than the file" % cid)
        if cid == b"MTrk":
            tracks.append(parse_track(buf, start, end))
        pos = end
    if len(tracks) != ntracks:
        raise SmfError("header says %d tracks, file has %d" % (ntracks, len(tracks)))
    if fmt == 0 and ntracks != 1:
        raise SmfError("format 0 with %d tracks" % ntracks)
    return Song(fmt, division, tracks)


def _event_bytes(ev):
    if ev.kind == "meta":
        return bytes([0xFF, ev.meta_type]) + _write_varlen(len(ev.data)) + ev.data
    if ev.kind == "sysex":
        return bytes([ev.status]) + _write_varlen(len(ev.data)) + ev.data
    return bytes([KIND_STATUS[ev.kind] | ev.channel]) + ev.data


def write(song):
    out = [b"MThd", struct.pack(">IHHH", 6, song.format, len(song.tracks), song.division)]
    for track in song.tracks:
        body = bytearray()
        tick = 0
        for ev in track:
            body += _write_varlen(ev.tick - tick)
            tick = ev.tick
            body += _event_bytes(ev)
        out.append(b"MTrk" + struct.pack(">I", len(body)) + bytes(body))
    return b"".join(out)


def tempo_map(song):
    """(tick, microseconds per quarter) pairs, sorted, starting at tick 0."""
    changes = {}
    for track in song.tracks:
        for ev in track:
            if ev.kind == "meta" and ev.meta_type == 0x51 and len(ev.data) == 3:
                changes[ev.tick] = int.from_bytes(ev.data, "big")
    result = [(0, 500000)]
    for tick in sorted(changes):
        if tick == 0:
            result[0] = (0, changes[tick])
        else:
            result.append((tick, changes[tick]))
    return result


def tick_to_seconds(song, tick):
    tmap = tempo_map(song)
    seconds = 0.0
    for i, (t, us) in enumerate(tmap):
        nxt = tmap[i + 1][0] if i + 1 < len(tmap) else None
        if nxt is not None and tick > nxt:
            seconds += (nxt - t) * us / 1e6 / song.division
        else:
            seconds += max(0, tick - t) * us / 1e6 / song.division
            break
    return seconds


def end_tick(song):
    return max((trk[-1].tick for trk in song.tracks if trk), default=0)


def hanging_notes(track):
    """Notes still sounding at the end of a track: list of (channel, key)."""
    on = {}
    for ev in track:
        if ev.kind == "note_on":
            key = (ev.channel, ev.data[0])
            on[key] = on.get(key, 0) + 1
        elif ev.kind == "note_off":
            key = (ev.channel, ev.data[0])
            if on.get(key):
                on[key] -= 1
    return sorted(k for k, n in on.items() if n > 0)
