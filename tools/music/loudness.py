"""Loudness of the built music as the game plays it.

The game plays the MIDI files through FluidSynth with its own synth settings
(sample rate, gain, reverb on, chorus off) and the first General MIDI
SoundFont it finds. Those settings and that search order are read from the
audio back end's source, so that this measurement follows the game when
either changes. A piece is rendered once through (with fluidsynth's file
renderer, which uses the same synthesizer) and measured with sox: the RMS
level in dB of full scale over the whole render.
"""

import os
import re
import shutil
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
AUDIO_SOURCE = os.path.join(ROOT, "platform", "sdl", "sdl_audio.cpp")
AUDIO_HEADER = os.path.join(ROOT, "platform", "sdl", "sdl_audio.h")


class LoudnessError(Exception):
    pass


def _read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as exc:
        raise LoudnessError("cannot read %s: %s" % (path, exc))


def game_synth_settings(source=AUDIO_SOURCE, header=AUDIO_HEADER):
    """The synthesizer settings the game uses: dict with rate, gain, reverb, chorus."""
    text, head = _read(source), _read(header)
    found = {}
    for key, name in (("gain", "synth.gain"), ("reverb", "synth.reverb.active"),
                      ("chorus", "synth.chorus.active")):
        m = re.search(r'fluid_settings_set(?:num|int)\([^,]+,\s*"%s",\s*([0-9.]+|\w+)\)' % re.escape(name), text)
        value = m.group(1) if m else None
        if value is not None and not re.fullmatch(r"[0-9.]+", value):
            # A named constant: its definition in the same file or the header.
            c = re.search(r"\b%s\s*=\s*([0-9.]+)" % re.escape(value), text + head)
            value = c.group(1) if c else None
        if value is None:
            raise LoudnessError("%s: no setting of %s found" % (source, name))
        found[key] = float(value)
    m = re.search(r"kRate\s*=\s*(\d+)", head)
    if not m or not re.search(r'"synth\.sample-rate",\s*kRate', text):
        raise LoudnessError("%s: the synthesizer's sample rate is not found" % source)
    found["rate"] = int(m.group(1))
    return found


def game_soundfont(source=AUDIO_SOURCE, environ=None):
    """The SoundFont the game would load without --soundfont, or None."""
    environ = os.environ if environ is None else environ
    candidates = [p for p in environ.get("SDL_SOUNDFONTS", "").split(":") if p]
    m = re.search(r"paths\[\]\s*=\s*\{(.*?)\};", _read(source), re.S)
    if not m:
        raise LoudnessError("%s: the SoundFont search list is not found" % source)
    candidates += re.findall(r'"([^"]+)"', m.group(1))
    return next((p for p in candidates if os.path.isfile(p)), None)


def missing_tools():
    return [t for t in ("fluidsynth", "sox") if shutil.which(t) is None]


def render(mid, wav, soundfont, settings):
    """Render one MIDI file to a WAVE file the way the game's synthesizer plays it."""
    cmd = ["fluidsynth", "-ni", "-q", "-F", wav, "-r", str(settings["rate"]), "-g", "%g" % settings["gain"],
           "-R", "1" if settings["reverb"] else "0", "-C", "1" if settings["chorus"] else "0", soundfont, mid]
    # Outside a desktop session the sound server's client library, which
    # fluidsynth loads, would leave a folder of its own in /tmp: give it one
    # that goes away with the rendering.
    with tempfile.TemporaryDirectory(prefix="zv-render-") as runtime:
        env = dict(os.environ)
        if not env.get("XDG_RUNTIME_DIR"):
            env["XDG_RUNTIME_DIR"] = runtime
        proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True,
                              env=env)
    if proc.returncode != 0 or not os.path.isfile(wav) or os.path.getsize(wav) <= 44:
        raise LoudnessError("fluidsynth could not render %s: %s" % (mid, proc.stdout.strip()[-300:]))


def levels_db(wav):
    """(RMS level, peak level) of a WAVE file in dB of full scale, all channels
    together (sox stats)."""
    proc = subprocess.run(["sox", wav, "-n", "stats"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          universal_newlines=True)
    found = [re.search(r"^%s\s+(-?[0-9.]+|-inf)" % key, proc.stdout, re.M) for key in ("RMS lev dB", "Pk lev dB")]
    if proc.returncode != 0 or not all(found):
        raise LoudnessError("sox could not measure %s: %s" % (wav, proc.stdout.strip()[-300:]))
    return tuple(float("-inf") if m.group(1) == "-inf" else float(m.group(1)) for m in found)


def rms_db(wav):
    """RMS level of a WAVE file in dB of full scale, all channels together (sox stats)."""
    return levels_db(wav)[0]
