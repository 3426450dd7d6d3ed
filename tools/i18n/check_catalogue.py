#!/usr/bin/env python3
"""Checks the translation catalogues against the game's sources.

Fails when
  - a visible text in the sources has no entry in po/zorvane.pot, or the
    template holds an entry the sources no longer show (run
    tools/i18n/extract_pot.py --update po/*.po);
  - a po/LL.po does not compile with msgfmt --check, lacks an entry of the
    template, or has an untranslated or fuzzy entry;
  - a translation drops a placeholder or changes the message mark-up that
    ends a message (K, L) or highlights words (B ... W).

Usage: check_catalogue.py [DATA_DIR] [--source DIR]
With DATA_DIR, the compiled catalogues in DATA_DIR/locale are checked to be
there too.
"""
from __future__ import annotations

import argparse
import glob
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import extract_pot  # noqa: E402

# Contexts whose texts go through the message window and its mark-up.
MARKED_UP = {"message", "scene", "battle", "shop", "item-use", "save", "level-up", "field-menu",
             "treasure", "quiz.statement", "quiz.result", "quiz.hint", "status.records", "music-room"}


def parse_po(path):
    """Entries of a PO file: dicts with ctxt, id, str, flags, obsolete."""
    entries, cur, field = [], None, None

    def flush():
        if cur is not None and "id" in cur:
            entries.append(cur)

    def unq(s):
        s = s.strip()
        assert s.startswith('"') and s.endswith('"'), s
        return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), s[1:-1])

    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if not line.strip():
            flush()
            cur, field = None, None
            continue
        if cur is None:
            cur = {"flags": set(), "ctxt": "", "obsolete": False}
        if line.startswith("#~"):
            cur["obsolete"] = True
            line = line[2:].lstrip()
            if not line:
                continue
        if line.startswith("#,"):
            cur["flags"].update(f.strip() for f in line[2:].split(","))
            continue
        if line.startswith("#"):
            continue
        m = re.match(r"(msgctxt|msgid_plural|msgid|msgstr(?:\[\d+\])?)\s+(.*)", line)
        if m:
            field = {"msgctxt": "ctxt", "msgid": "id", "msgstr": "str"}.get(m.group(1), m.group(1))
            cur[field] = unq(m.group(2))
        elif line.startswith('"') and field:
            cur[field] += unq(line)
    flush()
    return entries


# The name-entry grid's command cells: the code finds them by these texts.
GRID_COMMANDS = "←→削終"


def grid_problems(msgid, msgstr):
    out = []
    if len(msgstr) != len(msgid):
        out.append("has %d cells where the grid row has %d" % (len(msgstr), len(msgid)))
    for i, ch in enumerate(msgid):
        if ch in GRID_COMMANDS and (i >= len(msgstr) or msgstr[i] != ch):
            out.append("moves the command cell %s (column %d)" % (ch, i + 1))
    return out


def markup_problems(ctxt, msgid, msgstr):
    if ctxt == "name-entry.grid" and msgstr:
        return grid_problems(msgid, msgstr)
    if ctxt not in MARKED_UP or not msgstr:
        return []
    out = []
    for ph in set(re.findall(r"\{\w+\}", msgid)):
        if ph not in msgstr:
            out.append("drops %s" % ph)
    ends = lambda s, marks: [c for c in s if c in marks]  # noqa: E731
    src_end = msgid.rstrip()[-1:] if msgid.rstrip()[-1:] in ("K", "L") else ""
    dst_end = "K" if msgstr.rstrip().endswith("<K>") else "L" if msgstr.rstrip().endswith("<L>") else ""
    if src_end != dst_end:
        out.append("ends with %s where the original ends with %s" % (dst_end or "a wait", src_end or "a wait"))
    bare = re.sub(r"\{\w+\}", "", msgid)
    if bare.count("B") != msgstr.count("<B>"):
        out.append("highlights %d times where the original does %d times" % (msgstr.count("<B>"), bare.count("B")))
    del ends
    return out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("data_dir", nargs="?")
    ap.add_argument("--source", default=extract_pot.ROOT)
    a = ap.parse_args(argv)
    po_dir = os.path.join(a.source, "po")
    failures = []

    # 1. the template against the sources
    found = extract_pot.collect(a.source)
    pot_path = os.path.join(po_dir, "zorvane.pot")
    if not os.path.exists(pot_path):
        print("FAIL: %s is missing; run tools/i18n/extract_pot.py" % pot_path)
        return 1
    pot = {(e["ctxt"], e["id"]) for e in parse_po(pot_path) if e["id"] and not e["obsolete"]}
    missing = [k for k in found if k not in pot]
    stale = [k for k in pot if k not in found]
    for ctxt, msgid in missing:
        e = found[(ctxt, msgid)]
        failures.append("%s: visible text without a catalogue entry [%s] %r" % (e.refs[0], ctxt, msgid))
    for ctxt, msgid in stale:
        failures.append("po/zorvane.pot: entry no longer in the sources [%s] %r" % (ctxt, msgid))
    if missing or stale:
        failures.append("run: tools/i18n/extract_pot.py --update po/*.po")

    # 2. every catalogue: compiles, complete, nothing fuzzy, mark-up kept
    pos = sorted(glob.glob(os.path.join(po_dir, "*.po")))
    for po in pos:
        name = os.path.relpath(po, a.source)
        r = subprocess.run(["msgfmt", "--check", "--statistics", "-o", os.devnull, po],
                           capture_output=True, text=True)
        stats = r.stderr.strip().splitlines()[-1] if r.stderr.strip() else ""
        print("%s: %s" % (name, stats))
        if r.returncode != 0:
            failures.append("%s: msgfmt --check fails:\n%s" % (name, r.stderr))
            continue
        entries = parse_po(po)
        have = {(e["ctxt"], e["id"]): e for e in entries if e["id"] and not e["obsolete"]}
        for key in sorted(pot - set(have)):
            failures.append("%s: no entry for [%s] %r" % (name, key[0], key[1]))
        for key, e in sorted(have.items()):
            if "fuzzy" in e["flags"]:
                failures.append("%s: fuzzy [%s] %r" % (name, key[0], key[1]))
            elif not e.get("str"):
                failures.append("%s: untranslated [%s] %r" % (name, key[0], key[1]))
            else:
                for p in markup_problems(key[0], key[1], e["str"]):
                    failures.append("%s: [%s] %r %s" % (name, key[0], key[1], p))
        if a.data_dir:
            lang = os.path.splitext(os.path.basename(po))[0]
            mo = os.path.join(a.data_dir, "locale", lang, "LC_MESSAGES", "zorvane.mo")
            if not os.path.exists(mo):
                failures.append("%s: not compiled into %s" % (name, mo))

    for f in failures:
        print("FAIL: " + f)
    if failures:
        print("%d problem(s)" % len(failures))
        return 1
    print("catalogues OK: %d texts, %d catalogue(s)" % (len(pot), len(pos)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
