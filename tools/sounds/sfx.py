"""A small sound-effect synthesiser driven by text descriptions.

A description (assets/sounds/sNN.sfx) is an INI-like text file: an [effect]
section with the settings of the whole sound, then one [part NAME] section per
layer. Every part is one voice: an oscillator with a pitch curve, an
envelope and optional filters; parts are mixed, an optional echo is added,
and the result is normalised to a fixed peak with short fades at both ends.

Everything is deterministic: noise comes from a small xorshift generator
seeded from the effect number, the part's position and its repeat index, so
the same description always gives the same samples.

The keys are described in assets/sounds/README.md; parse errors name the
file and line.
"""
import io
import math
import struct
import wave

SAMPLE_RATE = 44100
CONTROL_BLOCK = 16          # control values (pitch, cutoff) are updated every 16 samples
FADE_IN = 0.0005            # seconds: just enough to start from zero without a click
FADE_OUT = 0.006            # seconds: a short tail so a cut-off never clicks
TRIM_LEVEL = 10 ** (-66 / 20)  # trailing samples quieter than this (relative to peak) are dropped

PEAK_CEILING = -1.0        # dBFS: no effect peaks above this
DC_CUTOFF = 20.0           # Hz, the final DC-blocking filter
# The game adds effects to the music at full gain, and the music plays at
# about -22 dBFS RMS with peaks up to -2.4 dBFS: these defaults put the
# effects at the music's loudness and leave room for the music's peaks on top
# of theirs (tools/sounds/check_sound_levels.py holds them to that).
DEFAULT_LEVEL = -13.0      # dBFS peak
DEFAULT_LOUDNESS = -21.0   # dBFS RMS of the loudest 50 ms

WAVES = ("square", "saw", "triangle", "sine", "noise", "white")


class SfxError(Exception):
    pass


# ---------------------------------------------------------------- parsing

EFFECT_KEYS = {"level", "loudness", "length", "echo", "echo_tone"}
PART_KEYS = {
    "wave", "start", "gain", "pitch", "duty", "arp", "vibrato", "vibrato_delay",
    "tremolo", "attack", "decay", "sustain", "hold", "release", "punch", "curve",
    "lowpass", "highpass", "bandpass", "resonance", "repeat", "repeat_gain",
    "repeat_pitch", "jitter", "scatter", "crush",
}


def _strip_comment(line):
    for i, ch in enumerate(line):
        if ch in "#;" and (i == 0 or line[i - 1] in " \t"):
            return line[:i]
    return line


def parse(text, name="<sfx>"):
    """Turn a description into {"effect": {...}, "parts": [(name, {...}), ...]}."""
    effect = {}
    parts = []
    section = None
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = _strip_comment(raw).strip()
        if not line:
            continue
        where = f"{name}:{lineno}"
        if line.startswith("["):
            if not line.endswith("]"):
                raise SfxError(f"{where}: unclosed section header")
            head = line[1:-1].split()
            if head == ["effect"]:
                section = effect
            elif len(head) == 2 and head[0] == "part":
                section = {"_where": where}
                parts.append((head[1], section))
            else:
                raise SfxError(f"{where}: sections are [effect] or [part NAME], not [{line[1:-1]}]")
            continue
        if "=" not in line:
            raise SfxError(f"{where}: expected 'key = value'")
        if section is None:
            raise SfxError(f"{where}: key outside a section")
        key, value = (s.strip() for s in line.split("=", 1))
        allowed = EFFECT_KEYS if section is effect else PART_KEYS
        if key not in allowed:
            raise SfxError(f"{where}: unknown key '{key}' (known: {', '.join(sorted(allowed))})")
        if key in section:
            raise SfxError(f"{where}: '{key}' given twice")
        try:
            section[key] = _convert(key, value)
        except (ValueError, IndexError) as e:
            raise SfxError(f"{where}: bad value for '{key}': {value!r} ({e})") from None
    if not parts:
        raise SfxError(f"{name}: no [part ...] section")
    for pname, p in parts:
        if "wave" not in p:
            raise SfxError(f"{p['_where']}: part '{pname}' has no 'wave'")
    return {"effect": effect, "parts": parts}


def _floats(value, n=None):
    vals = [float(v) for v in value.split()]
    if n is not None and len(vals) != n:
        raise ValueError(f"expected {n} numbers")
    return vals


def _curve(value):
    """'440' (constant), '880 > 220' (glide over the part) or '0:880 0.05:1320 0.3:440'."""
    value = value.strip()
    if ">" in value:
        pts = [float(v) for v in value.split(">")]
        if len(pts) < 2:
            raise ValueError("a glide needs two ends")
        return ("glide", pts)
    if ":" in value:
        pts = []
        for tok in value.split():
            t, v = tok.split(":")
            pts.append((float(t), float(v)))
        if pts[0][0] != 0 or any(b[0] <= a[0] for a, b in zip(pts, pts[1:])):
            raise ValueError("breakpoint times must start at 0 and rise")
        return ("points", pts)
    return ("points", [(0.0, float(value))])


def _convert(key, value):
    if key == "wave":
        if value not in WAVES:
            raise ValueError(f"wave is one of {', '.join(WAVES)}")
        return value
    if key in ("pitch", "duty", "lowpass", "highpass", "bandpass"):
        return _curve(value)
    if key == "arp":
        step, notes = value.split(":")
        return (float(step), [float(v) for v in notes.split()])
    if key in ("vibrato", "tremolo", "repeat", "echo"):
        return _floats(value, 2)
    return float(value)


# ---------------------------------------------------------------- rendering

class _Rng:
    """xorshift32: tiny, fast and the same everywhere."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s / 2147483648.0 - 1.0   # -1 .. 1


def _curve_fn(curve, length, geometric):
    """Return f(t) for a curve; glides span the whole part length."""
    kind, pts = curve
    if kind == "glide":
        n = len(pts) - 1
        pts = [(length * i / n, v) for i, v in enumerate(pts)]
    if len(pts) == 1:
        v0 = pts[0][1]
        return lambda t: v0

    def f(t):
        if t <= pts[0][0]:
            return pts[0][1]
        for (t0, v0), (t1, v1) in zip(pts, pts[1:]):
            if t < t1:
                x = (t - t0) / (t1 - t0)
                if geometric and v0 > 0 and v1 > 0:
                    return v0 * (v1 / v0) ** x
                return v0 + (v1 - v0) * x
        return pts[-1][1]
    return f


def _envelope(p):
    a = p.get("attack", 0.001)
    d = p.get("decay", 0.0)
    s = p.get("sustain", 1.0 if d == 0 else 0.0)
    h = p.get("hold", 0.0)
    r = p.get("release", 0.05)
    punch = p.get("punch", 0.0)
    curve = p.get("curve", 1.0)   # >1 makes the decay and release fall faster at first
    total = a + d + h + r

    def env(t):
        if t < a:
            return t / a
        t -= a
        if t < d:
            x = t / d
            y = 1 - (1 - s) * (1 - (1 - x) ** curve)
            return y * (1 + punch * (1 - x))
        t -= d
        if t < h:
            return s
        t -= h
        if t < r:
            x = t / r
            return s * (1 - x) ** curve
        return 0.0
    return env, total


def _polyblep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def render_part(p, seed, rep_index=0):
    """Render one instance of a part; returns a list of floats."""
    sr = SAMPLE_RATE
    env, total = _envelope(p)
    n = int(total * sr)
    wave = p["wave"]
    semis = p.get("repeat_pitch", 0.0) * rep_index
    rng = _Rng(seed)
    if p.get("jitter"):
        semis += p["jitter"] * rng.next()
    pscale = 2 ** (semis / 12)
    pitch = _curve_fn(p.get("pitch", ("points", [(0.0, 440.0)])), total, True)
    duty = _curve_fn(p.get("duty", ("points", [(0.0, 0.5)])), total, False)
    lp = _curve_fn(p["lowpass"], total, True) if "lowpass" in p else None
    hp = _curve_fn(p["highpass"], total, True) if "highpass" in p else None
    bp = _curve_fn(p["bandpass"], total, True) if "bandpass" in p else None
    res = min(max(p.get("resonance", 0.0), 0.0), 0.97)
    k = 2.0 - 2.0 * res
    arp = p.get("arp")
    vib = p.get("vibrato")
    vib_delay = p.get("vibrato_delay", 0.0)
    trem = p.get("tremolo")
    crush = p.get("crush")
    gain = 10 ** (p.get("gain", 0.0) / 20) * 10 ** (p.get("repeat_gain", 0.0) * rep_index / 20)

    out = [0.0] * n
    phase = 0.0
    noise_val = rng.next()
    # state of the three filters: (ic1eq, ic2eq) each
    f_state = [[0.0, 0.0], [0.0, 0.0], [0.0, 0.0]]
    crush_q = 2 ** (crush - 1) if crush else None
    for b0 in range(0, n, CONTROL_BLOCK):
        t = b0 / sr
        f = pitch(t) * pscale
        if arp:
            step, notes = arp
            f *= 2 ** (notes[min(int(t / step), len(notes) - 1)] / 12)
        if vib and t >= vib_delay:
            f *= 2 ** (vib[1] * math.sin(2 * math.pi * vib[0] * (t - vib_delay)) / 12)
        dt = min(f / sr, 0.5)
        du = min(max(duty(t), 0.02), 0.98)
        amp0 = env(t) * gain
        amp1 = env(min(b0 + CONTROL_BLOCK, n) / sr) * gain
        if trem:
            tm = 1 - trem[1] * (0.5 + 0.5 * math.sin(2 * math.pi * trem[0] * t))
            amp0 *= tm
            amp1 *= tm
        coefs = []
        for fn, mode in ((lp, 0), (hp, 1), (bp, 2)):
            if fn is None:
                coefs.append(None)
                continue
            fc = min(max(fn(t), 20.0), sr * 0.45)
            g = math.tan(math.pi * fc / sr)
            a1 = 1 / (1 + g * (g + k))
            coefs.append((a1, g * a1, g * g * a1))
        b1 = min(b0 + CONTROL_BLOCK, n)
        span = b1 - b0
        for i in range(b0, b1):
            # oscillator
            if wave == "square":
                v = 1.0 if phase < du else -1.0
                v += _polyblep(phase, dt)
                v -= _polyblep((phase - du) % 1.0, dt)
            elif wave == "saw":
                v = 2 * phase - 1 - _polyblep(phase, dt)
            elif wave == "triangle":
                v = 4 * phase - 1 if phase < 0.5 else 3 - 4 * phase
            elif wave == "sine":
                v = math.sin(2 * math.pi * phase)
            elif wave == "noise":
                v = noise_val
            else:  # white
                v = rng.next()
            phase += dt
            if phase >= 1.0:
                phase -= 1.0
                if wave == "noise":
                    noise_val = rng.next()
            elif wave == "noise" and phase >= 0.5 and phase - dt < 0.5:
                noise_val = rng.next()
            # filters in series: lowpass, highpass, bandpass
            for j in (0, 1, 2):
                c = coefs[j]
                if c is None:
                    continue
                st = f_state[j]
                v3 = v - st[1]
                v1 = c[0] * st[0] + c[1] * v3
                v2 = st[1] + c[1] * st[0] + c[2] * v3
                st[0] = 2 * v1 - st[0]
                st[1] = 2 * v2 - st[1]
                if j == 0:
                    v = v2
                elif j == 1:
                    v = v - k * v1 - v2
                else:
                    v = v1 * k   # unity gain at the centre
            if crush_q:
                v = round(v * crush_q) / crush_q
            out[i] = v * (amp0 + (amp1 - amp0) * (i - b0) / span)
    return out


def render(desc, number):
    """Render a parsed description; returns float samples with peak = level."""
    sr = SAMPLE_RATE
    eff = desc["effect"]
    layers = []
    for index, (pname, p) in enumerate(desc["parts"]):
        count, interval = p.get("repeat", (1, 0.0))
        scatter = _Rng(number * 1000 + index * 37 + 999)
        for r in range(int(count)):
            seed = number * 1000 + index * 37 + r
            start = p.get("start", 0.0) + r * interval
            if p.get("scatter") and r > 0:
                # uneven timing for crackles and bubbles; the first one stays on the beat
                start += p["scatter"] * scatter.next()
            start = max(start, 0.0)
            layers.append((int(round(start * sr)), render_part(p, seed, r)))
    end = max(s + len(buf) for s, buf in layers)
    echo = eff.get("echo")
    if echo:
        delay, fb = echo
        end += int(delay * sr * math.log(0.001) / math.log(max(fb, 1e-6)))
    length = eff.get("length")
    if length is not None:
        end = int(length * sr)
    mix = [0.0] * end
    for s, buf in layers:
        for i, v in enumerate(buf[: max(0, end - s)]):
            mix[s + i] += v
    if echo:
        d = int(echo[0] * sr)
        fb = echo[1]
        tone = eff.get("echo_tone", 0.5)   # 0 = dark repeats, 1 = as bright as the dry sound
        lpv = 0.0
        for i in range(d, end):
            lpv += (mix[i - d] - lpv) * tone
            mix[i] += lpv * fb
    # Remove the DC that narrow pulse waves carry: it only wastes headroom
    # and would thump when an effect is cut off.
    r = 1 - 2 * math.pi * DC_CUTOFF / sr
    prev_x = prev_y = 0.0
    for i, v in enumerate(mix):
        prev_y = v - prev_x + r * prev_y
        prev_x = v
        mix[i] = prev_y
    peak = max(abs(v) for v in mix) or 1.0
    # drop the inaudible tail
    last = len(mix)
    while last > 1 and abs(mix[last - 1]) < peak * TRIM_LEVEL:
        last -= 1
    mix = mix[:last]
    nfi = int(FADE_IN * sr)
    for i in range(min(nfi, len(mix))):
        mix[i] *= i / nfi
    nfo = min(int(FADE_OUT * sr), len(mix))
    for i in range(nfo):
        mix[len(mix) - 1 - i] *= i / nfo
    # Two limits, the stricter one wins: the peak level (default -13 dBFS) and
    # the loudness of the loudest 50 ms (default -21 dBFS RMS). Noisy, spiky
    # sounds end up at the peak level; dense square tones, which would sound
    # far louder at the same peak, are held back by the loudness limit.
    peak = max(abs(v) for v in mix) or 1.0
    peak_scale = 10 ** (min(eff.get("level", DEFAULT_LEVEL), PEAK_CEILING) / 20) / peak
    loud_scale = 10 ** (eff.get("loudness", DEFAULT_LOUDNESS) / 20) / max(short_term_rms(mix), 1e-9)
    scale = min(peak_scale, loud_scale)
    return [v * scale for v in mix]


def short_term_rms(samples, window=0.05):
    """The loudest RMS over any 50 ms stretch (hop 10 ms): a plain loudness measure."""
    w = max(1, int(window * SAMPLE_RATE))
    hop = max(1, w // 5)
    best = 0.0
    sq = [v * v for v in samples]
    for i in range(0, max(1, len(sq) - w + 1), hop):
        seg = sq[i:i + w]
        best = max(best, sum(seg) / len(seg))
    return math.sqrt(best)


def wav_bytes(samples):
    """16-bit PCM mono RIFF WAVE at SAMPLE_RATE."""
    pcm = bytearray()
    pack = struct.Struct("<h").pack
    for v in samples:
        x = int(round(v * 32767))
        pcm += pack(max(-32767, min(32767, x)))
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SAMPLE_RATE)
        w.writeframes(pcm)
    return out.getvalue()


def build_file(path, number):
    with open(path, encoding="utf-8") as f:
        desc = parse(f.read(), path)
    return wav_bytes(render(desc, number))
