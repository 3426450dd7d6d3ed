"""The game's C++ sources, folder by folder, for the checks in this folder."""
import os

SOURCE = (".h", ".cpp", ".inc")


def source_files(source, skip):
    """Yields (top folder, path relative to `source`, full path) for every C++
    source under the top-level folders of `source`, leaving out hidden and
    build folders and those named in `skip`."""
    for top in sorted(os.listdir(source)):
        path = os.path.join(source, top)
        if top.startswith(".") or top.startswith("build") or top in skip or not os.path.isdir(path):
            continue
        for folder, _, files in os.walk(path):
            for name in sorted(files):
                if name.endswith(SOURCE):
                    full = os.path.join(folder, name)
                    yield top, os.path.relpath(full, source), full
