"""The play command builds what a player needs and nothing more.

Reads the `cmake --build` line of scripts/play.sh, configures a scratch
build tree from the sources and asks make what that build would do (a dry
run: nothing is compiled). The game, its core libraries and every asset group
must be among it; no test program or benchmark may be, since on a small
machine they take most of a first build.

usage: check_play_build.py SOURCE_DIR CMAKE
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def play_build_targets(source):
    with open(os.path.join(source, "scripts", "play.sh"), encoding="utf-8") as f:
        for line in f:
            words = shlex.split(line, comments=True)
            if words[:2] == ["cmake", "--build"]:
                targets = [words[i + 1] for i, w in enumerate(words[:-1]) if w in ("--target", "-t")]
                return targets or ["all"]
    fail("scripts/play.sh has no 'cmake --build' line")


def main():
    source, cmake = sys.argv[1], sys.argv[2]
    targets = play_build_targets(source)
    with tempfile.TemporaryDirectory(prefix="zv-play-build-") as tree:
        conf = subprocess.run([cmake, "-S", source, "-B", tree, "-G", "Unix Makefiles"],
                              capture_output=True, text=True)
        if conf.returncode != 0:
            fail("configuring a scratch tree failed:\n" + conf.stderr)
        # -k: a dry run cannot make the stamp files that later steps look for.
        run = subprocess.run([cmake, "--build", tree, "--target", *targets, "--", "-n", "-k"],
                             capture_output=True, text=True)
        out = run.stdout + run.stderr
    compiled = set(re.findall(r"CMakeFiles/([A-Za-z0-9_]+)\.dir/\S+\.o\b", out))
    # The game, its SDL back end and every floor's library.
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        floors = re.search(r"set\(ZV_FLOORS\s+([^)]*)\)", f.read()).group(1).split()
    needed = {"zorvane", "zorvane_sdl"} | {f"zv_{floor}" for floor in floors}
    if not needed <= compiled:
        fail(f"the play command ({' '.join(targets)}) does not build {sorted(needed - compiled)}")
    extra = sorted(t for t in compiled if t not in needed)
    if extra:
        fail(f"the play command ({' '.join(targets)}) also compiles {extra}")
    for group in ("pictures", "maps", "music", "sounds"):
        if f"build_{group}.py" not in out:
            fail(f"the play command ({' '.join(targets)}) does not build the {group}")
    print(f"ok: the play command builds {sorted(compiled)} and the data, no tests or benchmarks")


if __name__ == "__main__":
    main()
