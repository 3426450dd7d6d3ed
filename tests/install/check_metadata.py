"""Validates the desktop entry and the AppStream metainfo with the freedesktop tools.

Usage: check_metadata.py PACKAGING_DIR

Exits 77 (reported by CTest as skipped) when desktop-file-validate or
appstreamcli is not installed (Debian: desktop-file-utils, appstream).
"""
import glob
import os
import shutil
import subprocess
import sys

SKIP = 77


def main():
    folder = sys.argv[1]
    desktop = glob.glob(os.path.join(folder, "*.desktop"))
    metainfo = glob.glob(os.path.join(folder, "*.metainfo.xml"))
    if not desktop or not metainfo:
        print(f"no desktop entry or metainfo in {folder}", file=sys.stderr)
        return 1
    checks = [("desktop-file-validate", "desktop-file-utils", [[p] for p in desktop]),
              ("appstreamcli", "appstream", [["validate", "--no-net", "--pedantic", p] for p in metainfo])]
    missing = [f"{tool} (package {pkg})" for tool, pkg, _ in checks if not shutil.which(tool)]
    failed = False
    for tool, _, runs in checks:
        if not shutil.which(tool):
            continue
        for run in runs:
            r = subprocess.run([tool] + run, capture_output=True, text=True)
            out = (r.stdout + r.stderr).strip()
            # desktop-file-validate reports hints and errors with exit 0 only for hints.
            if r.returncode != 0 or (tool == "desktop-file-validate" and out):
                print(f"{tool} {' '.join(run)}:\n{out}", file=sys.stderr)
                failed = True
            else:
                print(f"{tool}: {os.path.basename(run[-1])} is valid")
    if failed:
        return 1
    if missing:
        print("SKIPPED: not installed: " + ", ".join(missing) + " (scripts/deps.sh installs them)")
        return SKIP
    return 0


if __name__ == "__main__":
    sys.exit(main())
