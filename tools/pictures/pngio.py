"""RGBA PNG reading (through Pillow) and writing for the picture tools.

Reading goes through Pillow (Debian's python3-pil), which decodes every kind
of PNG the tools meet: rsvg-convert's output, our own pictures, hand-drawn
sources.

Writing stays a few lines over zlib so that every picture the build writes is
byte-for-byte the same from one build to the next and from one Pillow release
to the next: unfiltered lines, compression level 9, no timestamps, no text
chunks. Pillow's own writer picks a filter per line, which for our pictures
is three times slower at level 9 and gives larger files.
"""
import struct
import sys
import zlib

try:
    from PIL import Image
except ImportError:
    sys.exit("the picture tools need Pillow: install the Debian package python3-pil")


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rgba):
    """Write an 8-bit RGBA PNG. rgba is a bytes-like of width*height*4."""
    if len(rgba) != width * height * 4:
        raise ValueError(f"{path}: expected {width*height*4} bytes, got {len(rgba)}")
    stride = width * 4
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) + \
        _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def read_png(path):
    """Read a PNG of any colour type; a transparent colour or palette entry
    becomes alpha.

    Returns (width, height, bytearray of RGBA). A file that is missing or is
    not a readable PNG raises ValueError naming the file.
    """
    try:
        with Image.open(path, formats=["PNG"]) as im:
            rgba = im.convert("RGBA")
    except (OSError, SyntaxError, EOFError, ValueError) as exc:
        raise ValueError(f"{path}: not a readable PNG picture ({exc})") from exc
    return rgba.width, rgba.height, bytearray(rgba.tobytes())
