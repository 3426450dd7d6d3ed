"""Rendering helpers shared by the effect and background pictures.

Each picture is one SVG file rendered at its exact pixel size with
rsvg-convert, then finished in one of two ways:
- "masked": alpha cut hard at 128 (the engine builds its masks from alpha,
  and a soft edge would make mask and picture disagree);
- "opaque": flattened onto black so the picture can be copied plainly.
"""
import os
import subprocess
import tempfile

from pngio import read_png, write_png

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                       "..", "..", "assets", "pictures"))
ALPHA_CUT = 128


def render_svg(svg_path, w, h):
    """Render an SVG file to exactly w x h RGBA pixels (non-premultiplied)."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "r.png")
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", out, svg_path],
                       check=True)
        pw, ph, rgba = read_png(out)
    if (pw, ph) != (w, h):
        raise ValueError(f"{svg_path}: rendered {pw}x{ph}, wanted {w}x{h}")
    return rgba


def harden(rgba):
    """Alpha becomes 0 or 255; transparent pixels get black colour so files are tidy."""
    out = bytearray(rgba)
    for i in range(3, len(out), 4):
        if out[i] >= ALPHA_CUT:
            out[i] = 255
        else:
            out[i - 3:i + 1] = b"\0\0\0\0"
    return out


def flatten(rgba):
    """Composite onto black and make every pixel opaque."""
    out = bytearray(rgba)
    for i in range(0, len(out), 4):
        a = out[i + 3]
        if a != 255:
            out[i] = out[i] * a // 255
            out[i + 1] = out[i + 1] * a // 255
            out[i + 2] = out[i + 2] * a // 255
            out[i + 3] = 255
    return out


def build_set(gfx_dir, group, table):
    """table: list of (output file, svg file name, w, h, mode)."""
    for out_name, svg_name, w, h, mode in table:
        svg = os.path.join(ASSETS, group, svg_name)
        rgba = render_svg(svg, w, h)
        rgba = harden(rgba) if mode == "masked" else flatten(rgba)
        write_png(os.path.join(gfx_dir, out_name), w, h, rgba)
