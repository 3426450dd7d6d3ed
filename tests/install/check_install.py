"""Installs the game into a scratch prefix and checks what a Linux player gets.

Usage: check_install.py --build BUILD_DIR --cmake CMAKE

The scratch prefix lives in the build tree and is removed afterwards. Checks:
the executable, every data file of the build's data folder (and no save slot
or settings file), the icon at every size with the size its folder names, the
desktop entry, metainfo and man page (with every option of --help); then the installed program reports its
version and finds the installed data without --data-dir.
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

SAVE_FILES = ("opti.dat",)
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def fail(msg):
    print("install check: " + msg, file=sys.stderr)
    sys.exit(1)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        fail(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def game_data(data_dir):
    """Relative paths of the game's data files in the build's data folder."""
    files = set()
    for root, _, names in os.walk(data_dir):
        for n in names:
            rel = os.path.relpath(os.path.join(root, n), data_dir)
            if n in SAVE_FILES or n.endswith(".zv1") or n.endswith(".tmp"):
                continue
            files.add(rel)
    return files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--cmake", required=True)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    scratch = tempfile.mkdtemp(prefix="install-check-", dir=build)
    try:
        prefix = os.path.join(scratch, "usr")
        r = subprocess.run([args.cmake, "--install", build, "--prefix", prefix],
                           capture_output=True, text=True)
        if r.returncode != 0:
            fail("cmake --install failed:\n" + r.stdout + r.stderr)
        share = os.path.join(prefix, "share")
        exe = os.path.join(prefix, "bin", "zorvane")
        if not os.access(exe, os.X_OK):
            fail(f"no executable {exe}")

        installed_data = os.path.join(share, "zorvane")
        wanted = game_data(os.path.join(build, "d"))
        if not wanted:
            fail("the build's data folder is empty; build the game first")
        have = game_data(installed_data)
        missing = sorted(wanted - have)
        if missing:
            fail(f"data files not installed: {missing[:10]}")
        for root, _, names in os.walk(installed_data):
            for n in names:
                if n in SAVE_FILES or n.endswith(".zv1"):
                    fail(f"a save or settings file was installed: {os.path.join(root, n)}")

        for size in ICON_SIZES:
            icon = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", "zorvane.png")
            if not os.path.isfile(icon):
                fail(f"no icon {icon}")
            if png_size(icon) != (size, size):
                fail(f"{icon} is {png_size(icon)}, not {size} x {size}")

        for rel in ("applications/io.github.zorvane.zorvane.desktop",
                    "metainfo/io.github.zorvane.zorvane.metainfo.xml", "man/man6/zorvane.6"):
            if not os.path.isfile(os.path.join(share, rel)):
                fail(f"not installed: share/{rel}")
        with open(os.path.join(share, "applications", "io.github.zorvane.zorvane.desktop"), encoding="utf-8") as f:
            desktop = f.read().splitlines()
        if "Exec=zorvane --desktop" not in desktop or "Icon=zorvane" not in desktop:
            fail("the desktop entry must start zorvane and show the zorvane icon")

        # Run from elsewhere, so nothing is found relative to the working folder.
        r = subprocess.run([exe, "--version"], capture_output=True, text=True, cwd=scratch, timeout=60)
        if r.returncode != 0 or "ZORVANE" not in r.stdout:
            fail(f"installed zorvane --version failed (exit {r.returncode}): {r.stdout}{r.stderr}")
        expected = f"data folder: {os.path.realpath(installed_data)}"
        if expected not in r.stdout.splitlines():
            fail(f"the installed game does not find its data; --version says:\n{r.stdout}expected '{expected}'")
        print(r.stdout, end="")

        # Every option the program knows is documented in the man page.
        r = subprocess.run([exe, "--help"], capture_output=True, text=True, cwd=scratch, timeout=60)
        options = sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", r.stdout)))
        if r.returncode != 0 or not options:
            fail(f"installed zorvane --help failed (exit {r.returncode}): {r.stdout}{r.stderr}")
        with open(os.path.join(share, "man", "man6", "zorvane.6"), encoding="utf-8") as f:
            man = f.read().replace("\\-", "-")
        undocumented = [o for o in options if o not in man]
        if undocumented:
            fail(f"options missing from packaging/zorvane.6: {undocumented}")
        print(f"installed layout under {prefix} is complete")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
