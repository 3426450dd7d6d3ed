"""SVG helpers for the enemy pictures: palettes, cel-shading expansion,
rendering through rsvg-convert and hardening the alpha channel.

Enemy drawings are plain SVG files whose colours are palette tokens
(`@skin`, `@skin_d`, `@ol`, ...). A shape that carries `cel="skin"` is
expanded into a cel-shaded part: a dark base, the mid tone shifted towards
the light (top-left) and clipped to the shape, and the dark outline on top.
"""
import os
import re
import subprocess
import tempfile

from pngio import read_png

# Alpha at or above this counts as part of the creature; rsvg's soft edge
# pixels above it are blended onto the outline colour so the edge stays dark.
ALPHA_CUT = 100

_HEX = re.compile(r"^#([0-9a-fA-F]{6})$")


def _rgb(h):
    m = _HEX.match(h)
    if not m:
        raise ValueError(f"bad colour {h!r}")
    v = int(m.group(1), 16)
    return (v >> 16) & 255, (v >> 8) & 255, v & 255


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def _dark(rgb):
    # Shadows lean slightly towards violet, as hand-painted cels do.
    r, g, b = rgb
    return _hex((r * 0.62 + 8, g * 0.58 + 4, b * 0.70 + 22))


def _light(rgb):
    r, g, b = rgb
    return _hex((r + (255 - r) * 0.5, g + (255 - g) * 0.5, b + (255 - b) * 0.42))


def read_palette(path):
    """Palette file: `name = #rrggbb` per line, `;` starts a comment.
    `svg = enNN` names the drawing to use (default: the file's own name).
    Missing `name_d` / `name_l` tones are derived from `name`."""
    pal, svg = {}, None
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.split(";", 1)[0].strip()
            if not line:
                continue
            if "=" not in line:
                raise ValueError(f"{path}:{lineno}: expected 'name = value'")
            k, v = (s.strip() for s in line.split("=", 1))
            if k == "svg":
                svg = v
            else:
                _rgb(v)
                pal[k] = v.lower()
    for k in list(pal):
        if k.endswith("_d") or k.endswith("_l"):
            continue
        pal.setdefault(k + "_d", _dark(_rgb(pal[k])))
        pal.setdefault(k + "_l", _light(_rgb(pal[k])))
    if "ol" not in pal:
        raise ValueError(f"{path}: palette needs an outline colour 'ol'")
    return pal, svg


_ELEM = re.compile(r"<(path|ellipse|circle|rect|polygon)\b([^>]*?)\bcel=\"([a-z0-9_]+)\"([^>]*?)/>", re.S)
_ATTR = re.compile(r'\s(shift|sw)="([^"]*)"')


def expand_cel(svg):
    """Turn every `<shape cel="tone" .../>` into base, lit part and outline."""
    counter = [0]

    def sub(m):
        tag, tone = m.group(1), m.group(3)
        attrs = m.group(2) + m.group(4)
        opts = dict(_ATTR.findall(attrs))
        attrs = _ATTR.sub("", attrs).strip()
        dx, dy = (opts.get("shift") or "-6,-6").split(",")
        sw = opts.get("sw", "3")
        counter[0] += 1
        cid = f"cel{counter[0]}"
        shape = f"<{tag} {attrs}"
        lit = bool(float(dx) or float(dy))
        out = [f'<clipPath id="{cid}">{shape}/></clipPath>',
               f'{shape} fill="@{tone}{"_d" if lit else ""}"/>']
        if lit:
            out.append(f'<g clip-path="url(#{cid})"><g transform="translate({dx},{dy})">'
                       f'{shape} fill="@{tone}"/></g></g>')
        if float(sw) > 0:
            out.append(f'{shape} fill="none" stroke="@ol" stroke-width="{sw}" '
                       f'stroke-linejoin="round" stroke-linecap="round"/>')
        return "".join(out)

    return _ELEM.sub(sub, svg)


_TOKEN = re.compile(r"@([a-z][a-z0-9_]*)")


def apply_palette(svg, pal, where):
    def sub(m):
        k = m.group(1)
        if k not in pal:
            raise KeyError(f"{where}: colour @{k} not in palette")
        return pal[k]
    return _TOKEN.sub(sub, svg)


def render(svg_text, w, h):
    """Render SVG text at exactly w x h with rsvg-convert; returns RGBA bytes."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.svg")
        dst = os.path.join(tmp, "out.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg_text)
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", dst, src],
                       check=True)
        rw, rh, rgba = read_png(dst)
    if (rw, rh) != (w, h):
        raise RuntimeError(f"rsvg-convert gave {rw}x{rh}, wanted {w}x{h}")
    return bytearray(rgba)


def harden(rgba, outline, mask=None):
    """Make alpha 0 or 255. Soft edge pixels are blended onto the outline
    colour. With `mask` (another hardened RGBA of the same size) the alpha is
    copied from it instead of being thresholded, so outlines match exactly."""
    orr, og, ob = _rgb(outline)
    out = bytearray(len(rgba))
    for i in range(0, len(rgba), 4):
        a = rgba[i + 3]
        keep = (mask[i + 3] == 255) if mask is not None else a >= ALPHA_CUT
        if not keep:
            continue
        if a == 255:
            out[i:i + 3] = rgba[i:i + 3]
        else:
            t = a / 255.0
            out[i] = int(round(rgba[i] * t + orr * (1 - t)))
            out[i + 1] = int(round(rgba[i + 1] * t + og * (1 - t)))
            out[i + 2] = int(round(rgba[i + 2] * t + ob * (1 - t)))
        out[i + 3] = 255
    return out
