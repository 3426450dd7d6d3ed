#!/usr/bin/env python3
"""Writes po/zorvane.pot: every text a player can see, read from the game's
sources.

The game's visible texts are its Japanese string literals, and the code
passes each one through the text layer where it is shown:

  Tr(g, "context", "text")
  Tr(g, "context", "text with {name}", {{"name", value}, ...})

For these the entry is read from the call itself: its msgctxt is the
context written there (so moving code between files never changes it), its
placeholders are the {name}s of the text, and what each stands for comes
from the values the call gives. Literals kept bare in tables (warp names,
quiz options, the credits roll, music titles, ...) and passed through Tr
where they are used take their context from the rules below; bare literals
joined with `+` to names or numbers become one whole entry with named
placeholders. Each entry gets

  msgctxt  the kind of place the text shows in ("message", "choice",
           "name.item", "quiz.statement", "credits", ...);
  #.       where the text shows and how much room it has, and what each
           placeholder stands for;
  #:       file:line.

Usage:
  extract_pot.py [--source DIR] [--out FILE]     write the template
  extract_pot.py --update PO [...]               also merge it into PO files
                                                 (msgmerge semantics)
  extract_pot.py --list                          print context and msgid only
"""
from __future__ import annotations

import argparse
import os
import re
import subprocess
import sys
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

SKIP_DIRS = {"tests", "bench", "fuzz", ".git", "po", "tools", "packaging", "scripts"}
SOURCE_EXT = (".cpp", ".h", ".inc")
JAPANESE = re.compile(r"[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef\u25a0-\u25ff\u2190-\u21ff\u2160-\u216f]")
KANA_OR_KANJI = re.compile(r"[\u3040-\u30ff\u3400-\u9fff\uff01-\uff5e\u3000-\u303f]")

# ---------------------------------------------------------------- rooms
# Widths measured on the game's face (IPA P Gothic, bold by a one-pixel
# overdraw): a full-width character is 15-16 px at 15 px, a Latin letter
# about 8 px on average ("The quick brown fox..." is 355 px for 43 letters).
ROOM_MESSAGE = ("message window (457 x 75 px, text at 15 px): pages of 3 lines; a line holds "
                "27 full-width characters, about 52 Latin letters; & starts a new line, @ a new page")
ROOM_SPEECH = ROOM_MESSAGE + "; the first line is the speaker's name between s marks"
ROOM_CHOICE = ("choice window row (text at 15 px from x=25 in a 160 px window): "
               "8 full-width characters, about 15 Latin letters")
ROOM_ITEM = ("item name: item list and shop rows, status sheet, messages; "
             "8 full-width characters, about 15 Latin letters")
ROOM_ENEMY = ("enemy name: battle messages, bestiary title, credits roll (30 px); "
              "8 full-width characters, about 15 Latin letters")
ROOM_TECH = ("technique name: technique list rows, battle messages; "
             "8 full-width characters, about 15 Latin letters")
ROOM_HELP = ("help line under the list, one line of the message window at 15 px: "
             "27 full-width characters, about 52 Latin letters")
ROOM_STATUS_SHEET = ("status sheet label (15 px, from x=92; the value starts at x=182): "
                     "5 full-width characters, about 10 Latin letters")
ROOM_PANEL = ("status panel (161 px wide, 15 px text): a short label of 2 full-width "
              "characters, about 4 Latin letters")
ROOM_LABEL = ("label drawn at 15 px beside a number: 4 full-width characters, about 8 Latin letters")
ROOM_MENU_BAR = ("menu bar of the window (regular weight, smooth): titles and items should stay "
                 "short, about 12 Latin letters")
ROOM_CREDITS = ("credits roll line (20-30 px characters, from x=300 on a 640 px screen): "
                "about 11 full-width characters at 30 px, 22 Latin letters")
ROOM_CREDITS_TITLE = "credits roll title (80 px characters): about 6 Latin capitals"
ROOM_TITLE = "title screen command (25 px, shadowed): about 12 Latin capitals"
ROOM_SCREEN = "full-screen line (15 px on the 640 px screen): about 30 full-width characters, 60 Latin letters"
ROOM_GRID = ("name-entry grid row: exactly 20 cells of one character each, drawn 20 px apart; "
             "a translation keeps 20 characters (use U+3000 for an empty cell)")
ROOM_MUSIC = "music room title, shown alone in the message window: one line, about 40 Latin letters"
ROOM_QUIZ = ("quiz statement in the message window (3 lines of 27 full-width characters, about "
             "52 Latin letters; the answer hint joins the last line); it must keep its truth")
ROOM_QUIZ_OPTION = "quiz option put into the statement's {option}: a few words"
ROOM_BESTIARY = ("bestiary panel in the message window (15 px): a label with its number 50 px to its "
                 "right: 3 full-width characters, about 5 Latin letters")
ROOM_PLACE = "place name in a save slot row (15 px, from x=212): 6 full-width characters, about 12 Latin letters"
ROOM_WARP = ROOM_CHOICE + "; a town the angel's feather flies to"


@dataclass
class Rule:
    file: str            # regex on the file path
    func: str | None     # regex on the enclosing function or table name
    ctxt: str
    room: str
    call: str | None = None    # regex on any enclosing call or initialiser
    lhs: str | None = None     # regex on the assigned-to expression


ROOM_SECRET = ("a secret name the player types on the name grid (a cheat or a hidden start): "
               "only letters of this language's grid, 10 at most; a romanisation of the Japanese")

RULES = [
    Rule(r".", None, "name.secret", ROOM_SECRET, call=r"^IsSecretName$"),
    Rule(r".", None, "name.hero", "the hero's default name: 5 full-width characters, "
         "10 Latin letters at most (a Latin name is stored in the same 10 bytes)", lhs=r"HeroName$"),
    # tables of names and help lines
    Rule(r"tables\.cpp$", None, "name.item", ROOM_ITEM, call=r"^SETITME$"),
    Rule(r"tables\.cpp$", None, "name.enemy", ROOM_ENEMY, call=r"^SETENEMY$"),
    Rule(r"tables\.cpp$", None, "name.technique", ROOM_TECH, call=r"^SETWAZA$"),
    Rule(r"tables\.cpp$", None, "help.technique", ROOM_HELP, lhs=r"TechniqueDescriptions"),
    Rule(r"tables\.cpp$", None, "help.item", ROOM_HELP, lhs=r"ItemDescriptions"),
    Rule(r"party_state\.h$", None, "name.hero", "the hero's default name: 5 full-width characters, "
         "10 Latin letters at most (a Latin name is stored in the same 10 bytes)"),
    Rule(r"new_game\.cpp$", None, "name.hero", "the hero's default name: 5 full-width characters, "
         "10 Latin letters at most (a Latin name is stored in the same 10 bytes)"),
    Rule(r"title\.cpp$", None, "name.hero", "the hero's default name: 5 full-width characters, "
         "10 Latin letters at most (a Latin name is stored in the same 10 bytes)", lhs=r"HeroName"),
    # tables whose rows are looked up where they are shown
    Rule(r"choice_lists\.cpp$", r"kWarpNames", "choice.warp", ROOM_WARP),
    # the language's own name
    Rule(r"language\.cpp$", None, "language", "the name of the language this catalogue translates into, "
         "written in that language (\"English\", \"Français\"): the menu bar's language list and the "
         "title screen, about 12 Latin letters"),
    Rule(r"key_settings\.cpp$", None, "key-settings", "key-settings screen (14 px in a 440 px panel): an action "
         "or column name about 16 Latin letters, a row or the bottom line about 55"),
    Rule(r"quiz\.cpp$", None, "quiz.statement", ROOM_QUIZ),
    Rule(r"status_screen\.cpp$", r"SpecialtyName", "name.specialty", ROOM_STATUS_SHEET),
    Rule(r"status_screen\.cpp$", r"DrawSheet", "status.sheet", ROOM_STATUS_SHEET),
    Rule(r"save_slots\.cpp$", r"SlotPlaceLabel|PlaceLabel|Place", "save.place", ROOM_PLACE),
    Rule(r"save_slots\.cpp$", None, "save", ROOM_MESSAGE),
    Rule(r"events\.cpp$", None, "message", ROOM_SPEECH),
    Rule(r"ending\.cpp$", None, "credits", ROOM_CREDITS),
    Rule(r"music_room\.cpp$", None, "music-room", ROOM_MUSIC),
    # screens that still show bare literals
    Rule(r"window\.cpp$", None, "menu-bar", ROOM_MENU_BAR),
    Rule(r"new_game_screens\.cpp$", r"kNameGrid|NameGrid", "name-entry.grid", ROOM_GRID),
    Rule(r"new_game_screens\.cpp$", None, "name-entry", ROOM_SCREEN),
    Rule(r"title\.cpp$", None, "title", ROOM_TITLE),
]

# Names that the code puts where the hero's name goes while the princess is
# played: one entry wherever they show.
PERSON_NAMES = {"ミナ": "the princess's name, shown where the hero's name goes (status panel, battle, "
                "credits): 5 full-width characters, about 10 Latin letters"}

# Texts in capitals on the roll are its titles.
CREDITS_TITLES = {"ＣＡＳＴ", "ＳＴＡＦＦ", "ＴＨＥ　ＥＮＤ"}

# Placeholder names for the expressions that a bare literal is joined with
# (texts passed through Tr name their placeholders themselves).
PLACEHOLDERS = [
    (r"^FirstChar\(name\)$", "{initial}", None),
    (r"^(g\.HeroName|hero|heroName|HeroSideName\(g\)|UserName\(g\)|Name\(g\)|name)$", "{hero}", None),
    (r"^g\.Combatants\[0\]\.name$", "{hero}", None),
    (r"^me\.name$", "{actor}", None),
    (r"^target\.name$", "{target}", None),
    (r"^c\.name$", "{who}", None),
    (r"^(en\.name|enemyName|g\.Combatants\[1\]\.name)$", "{enemy}", None),
    (r"^(g\.)?EnemyNames\[.*\]$|^enemy\(.*\)$", "{enemy}", None),
    (r"^(g\.|t\.)?ItemNames\[.*\]$|^item\(.*\)$|^ItemName\(.*\)$|^item$", "{item}", None),
    (r"^(g\.|t\.)?TechniqueNames\[.*\]$|^tech\(.*\)$", "{technique}", None),
    (r"^SpecialtyName\(g\)$", "{specialty}", None),
    (r"^Num\((\w+\.)?(\w+)\)$", None, None),  # {price}, {amount}, ...
    (r"^amount$", "{amount}", None),
    (r"^text$", "{text}", None),
    (r"^stat$", "{stat}", None),
]


# What a few local names stand for, said in the entries' notes.
EXPRESSION_NOTES = {
    "label": '"DATA " and the slot\'s number',
    "text": "one of the phrase entries next to this one",
    "stat": "Strength, Defense or Agility (entries of their own)",
    "DamageMoveText(g,b.action)": "the move's phrase, an entry of its own",
}


def placeholder(expr: str, path: str) -> str:
    e = re.sub(r"\s+", "", expr)
    for pattern, name, only in PLACEHOLDERS:
        if only and not path.endswith(only):
            continue
        m = re.match(pattern, e)
        if m:
            if name is None:
                v = m.group(2).lower()
                return "{" + ("n" if len(v) == 1 else v) + "}"
            return name
    m = re.match(r"^\((.*)\)$", e)
    if m and "?" in e:
        return "{choice}"
    ident = re.findall(r"[A-Za-z_]\w*", e)
    return "{" + (ident[-1].lower() if ident else "x") + "}"


# ---------------------------------------------------------------- lexing

TOKEN = re.compile(r'''
   (?P<str>(?:u8|L|u|U)?"(?:[^"\\\n]|\\.)*")
 | (?P<chr>(?:u8|L|u|U)?'(?:[^'\\\n]|\\.)*')
 | (?P<id>[A-Za-z_]\w*)
 | (?P<num>\d[\w.']*)
 | (?P<op>::|->|==|!=|<=|>=|&&|\|\||\+=|\+\+|--|<<|>>|[-+*/%&|^!~<>=?:;,.(){}\[\]#])
 | (?P<ws>\s+)
 | (?P<other>.)
''', re.X | re.S)


@dataclass
class Tok:
    kind: str
    text: str
    line: int
    value: str = ""
    pos: int = 0   # character offsets of the token in the source
    end: int = 0


def strip_comments(src: str) -> str:
    out, i, n = [], 0, len(src)
    while i < n:
        c = src[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and src[j] != c:
                j += 2 if src[j] == "\\" else 1
            out.append(src[i:j + 1])
            i = j + 1
        elif src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", src[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def unescape(lit: str) -> str:
    body = lit[lit.index('"') + 1:-1]
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), body)


def lex(src: str) -> list[Tok]:
    toks, line = [], 1
    for m in TOKEN.finditer(src):
        kind = m.lastgroup
        text = m.group()
        if kind != "ws":
            t = Tok(kind, text, line, pos=m.start(), end=m.end())
            if kind == "str":
                t.value = unescape(text)
            toks.append(t)
        line += text.count("\n")
    # a preprocessor line is not code that shows anything
    return toks


OPEN, CLOSE = "([{", ")]}"


def match_forward(toks, i):
    depth = 0
    for k in range(i, len(toks)):
        if toks[k].text in OPEN:
            depth += 1
        elif toks[k].text in CLOSE:
            depth -= 1
            if depth == 0:
                return k
    return len(toks) - 1


def match_backward(toks, i):
    depth = 0
    for k in range(i, -1, -1):
        if toks[k].text in CLOSE:
            depth += 1
        elif toks[k].text in OPEN:
            depth -= 1
            if depth == 0:
                return k
    return 0


PRIMARY_JOIN = {".", "->", "::"}


def operand_forward(toks, i):
    """End index of the operand starting at i, or -1."""
    if i >= len(toks):
        return -1
    k = i
    if toks[k].text == "(":
        k = match_forward(toks, k)
    elif toks[k].kind in ("id", "str", "num"):
        pass
    else:
        return -1
    while k + 1 < len(toks):
        nxt = toks[k + 1].text
        if nxt in ("(", "["):
            k = match_forward(toks, k + 1)
        elif nxt in PRIMARY_JOIN and k + 2 < len(toks) and toks[k + 2].kind == "id":
            k += 2
        else:
            break
    return k


def operand_backward(toks, i):
    """Start index of the operand ending at i, or -1."""
    if i < 0:
        return -1
    k = i
    while True:
        t = toks[k]
        if t.text in (")", "]"):
            k = match_backward(toks, k)
            if k > 0 and toks[k - 1].kind == "id" or (k > 0 and toks[k - 1].text in (")", "]") and t.text == "]"):
                k -= 1
                continue
            if toks[k].text == "(":
                # a parenthesised operand, or a call's argument list
                if k > 0 and toks[k - 1].kind == "id":
                    k -= 1
                    continue
                return k
        elif t.kind in ("id", "str", "num"):
            pass
        else:
            return -1
        if k > 1 and toks[k - 1].text in PRIMARY_JOIN:
            k -= 2
            continue
        return k


@dataclass
class Entry:
    ctxt: str
    msgid: str
    comments: list = field(default_factory=list)
    refs: list = field(default_factory=list)


class FileScan:
    def __init__(self, path: str, rel: str):
        self.rel = rel
        src = open(path, encoding="utf-8").read()
        self.code = strip_comments(src)
        self.lines = self.code.split("\n")
        self.toks = lex(self.code)
        self.used = set()
        self.heads = self._heads()

    def _heads(self):
        """Column-0 declarations: (line, name) of functions and tables."""
        heads = []
        for n, text in enumerate(self.lines, 1):
            if not text or text[0].isspace() or text.startswith(("#", "}", "namespace", "{")):
                continue
            m = re.match(r"^[^=(]*?\b(\w+)\s*(?:\[[^\]]*\])*\s*(?:=|\()", text)
            if m and m.group(1) not in ("if", "for", "while", "switch", "return"):
                heads.append((n, m.group(1)))
        return heads

    def func_at(self, line):
        name = ""
        for n, h in self.heads:
            if n > line:
                break
            name = h
        return name

    def enclosing(self, i):
        """Calls and initialisers around token i, innermost first, and the
        assigned-to expression of the statement, if any."""
        calls, depth, lhs = [], 0, ""
        k = i - 1
        while k >= 0:
            t = self.toks[k].text
            if t in CLOSE:
                k = match_backward(self.toks, k) - 1
                continue
            if t in OPEN:
                if t == "{" and (k == 0 or self.toks[k - 1].text in (")", ";", "{", "}", "else", "const", "try")):
                    break  # a block
                name = self.toks[k - 1].text if k > 0 and self.toks[k - 1].kind == "id" else t
                calls.append(name)
                k -= 1
                continue
            if t in (";",):
                break
            if t == "=" and not calls:
                j = k - 1
                start = j
                while start > 0 and self.toks[start - 1].text not in (";", "{", "}", ")") or (
                        start > 0 and self.toks[start - 1].text == ")" and False):
                    start -= 1
                lhs = "".join(x.text for x in self.toks[start:j + 1])
            k -= 1
        return calls, lhs

    def outer_choice(self, i):
        """When the literal at i is one branch of `(cond ? "a" : "b")`, or
        wrapped in std::string(...), joined into a longer text with `+`: the
        span of that operand, so the whole text is read from its start."""
        toks, depth = self.toks, 0
        for k in range(i - 1, -1, -1):
            t = toks[k].text
            if t in CLOSE:
                depth += 1
            elif t in OPEN:
                if depth == 0:
                    if t != "(":
                        return None
                    close = match_forward(toks, k)
                    inner = [x.text for x in toks[k + 1:close]]
                    before = toks[k - 1].text if k > 0 else ""
                    wrapped = before == "string" and k > 2 and toks[k - 2].text == "::"
                    if wrapped:
                        k -= 3  # std::string(...)
                        before = toks[k - 1].text if k > 0 else ""
                    after = toks[close + 1].text if close + 1 < len(toks) else ""
                    if ("?" in inner or wrapped) and (before == "+" or after == "+"):
                        return k, close
                    return None
                depth -= 1
            elif t in (";",):
                return None
        return None

    def chain(self, i, end_i=None):
        """The `+`-joined expression around the literal at token i (or the
        operand spanning i..end_i): its start, end and pieces (literal text
        or placeholder)."""
        toks = self.toks
        start = i
        while start >= 2 and toks[start - 1].text == "+":
            b = operand_backward(toks, start - 2)
            if b < 0:
                break
            start = b
        end = i if end_i is None else end_i
        while end + 2 < len(toks) and toks[end + 1].text == "+":
            e = operand_forward(toks, end + 2)
            if e < 0:
                break
            end = e
        pieces, k = [], start
        while k <= end:
            if toks[k].text == "+":
                k += 1
                continue
            e = operand_forward(toks, k)
            if e < 0:
                e = k
            if e == k and toks[k].kind == "str":
                pieces.append(("lit", toks[k].value, k))
            else:
                expr = "".join(t.text for t in toks[k:e + 1])
                m = re.fullmatch(r'(?:std::string|std::string_view)\(("(?:[^"\\]|\\.)*")\)', expr)
                if m:
                    pieces.append(("lit", unescape(m.group(1)), k))
                else:
                    pieces.append(("expr", expr, k))
            k = e + 1
        return start, end, pieces


def text_of(pieces, path, notes):
    out, seen = [], {}
    for kind, value, _ in pieces:
        if kind == "lit":
            out.append(value)
        else:
            ph = placeholder(value, path)
            base = ph
            # the same kind twice in one text: {item}, {item2}
            key = re.search(r"\{(\w+)\}", ph)
            if key:
                name = key.group(1)
                used = seen.get(name, [])
                if value not in [v for v in used]:
                    used.append(value)
                seen[name] = used
                idx = used.index(value)
                if idx:
                    ph = ph.replace("{%s}" % name, "{%s%d}" % (name, idx + 1))
                shown = EXPRESSION_NOTES.get(re.sub(r"\s+", "", value), value)
                notes.append("%s = %s" % (re.search(r"\{\w+\}", ph).group(), shown))
            else:
                notes.append("%s = %s" % (base, value))
            out.append(ph)
    return "".join(out)


def visible(s: str) -> bool:
    """Whether a text has something to read: kana, kanji, full-width letters
    or the marks the game shows; blanks and joins of other texts do not."""
    bare = re.sub(r"\{\w+\}", "", s).replace("\u3000", "")
    return bool(KANA_OR_KANJI.search(bare)) or any(ch in bare for ch in "○×▼？")


def split_args(toks, open_i):
    close_i = match_forward(toks, open_i)
    args, depth, cur = [], 0, open_i + 1
    for k in range(open_i + 1, close_i):
        t = toks[k].text
        if t in OPEN:
            depth += 1
        elif t in CLOSE:
            depth -= 1
        elif t == "," and depth == 0:
            args.append((cur, k - 1))
            cur = k + 1
    args.append((cur, close_i - 1))
    return args


def classify(rel, func, calls, lhs, text):
    for r in RULES:
        if not re.search(r.file, rel):
            continue
        if r.func and not re.search(r.func, func):
            continue
        if r.call and not any(re.search(r.call, c) for c in calls):
            continue
        if r.lhs and not re.search(r.lhs, lhs):
            continue
        ctxt = r.ctxt
        if ctxt == "credits.title" and text not in CREDITS_TITLES:
            continue
        return ctxt, r.room
    return "text", "shown on screen"


# Where each context shows and how much room it has, for the texts the code
# passes through Tr(g, "context", "text"). The context itself is read from
# the call, so moving code between files never changes it.
CONTEXT_ROOMS = {
    "message": ROOM_SPEECH,
    "scene": ROOM_SPEECH,
    "battle": ROOM_MESSAGE,
    "shop": ROOM_MESSAGE,
    "item-use": ROOM_MESSAGE,
    "field-menu": ROOM_MESSAGE,
    "level-up": ROOM_MESSAGE,
    "save": ROOM_MESSAGE,
    "treasure": ROOM_MESSAGE,
    "status.records": ROOM_MESSAGE,
    "quiz.result": ROOM_MESSAGE,
    "quiz.statement": ROOM_QUIZ,
    "quiz.option": ROOM_QUIZ_OPTION,
    "choice": ROOM_CHOICE,
    "choice.warp": ROOM_WARP,
    "label": ROOM_LABEL,
    "status": ROOM_PANEL,
    "status.sheet": ROOM_STATUS_SHEET,
    "name.item": ROOM_ITEM,
    "name.enemy": ROOM_ENEMY,
    "name.technique": ROOM_TECH,
    "help.item": ROOM_HELP,
    "help.technique": ROOM_HELP,
    "credits": ROOM_CREDITS,
    "credits.title": ROOM_CREDITS_TITLE,
    "title": ROOM_TITLE,
    "name-entry": ROOM_SCREEN,
    "name-entry.grid": ROOM_GRID,
    "music-room": ROOM_MUSIC,
    "menu-bar": ROOM_MENU_BAR,
    "name.secret": ROOM_SECRET,
}

# What a placeholder that the code fills after the lookup stands for.
FILLED_LATER = {
    "{option}": "{option} = the quiz option drawn (a quiz.option entry or a name)",
    "{n}": "{n} = a number",
    "{price}": "{price} = the lesson's price in gold",
}


def room_of(ctxt, rel, func, msgid):
    if ctxt in CONTEXT_ROOMS:
        return CONTEXT_ROOMS[ctxt]
    if ctxt == "name.person":
        return PERSON_NAMES.get(msgid, "a speaker's name in the message window's first line: "
                                "about 10 Latin letters")
    for r in RULES:
        if r.ctxt == ctxt:
            return r.room
    return "shown on screen"


def scan_calls(fs, rel, add):
    """Texts passed through Tr(g, "context", "text"[, {{"name", value}, ...}]):
    the context comes from the call, the placeholders from the text, and
    what each stands for from the values given."""
    toks = fs.toks
    for i, t in enumerate(toks):
        if t.text != "Tr" or i + 1 >= len(toks) or toks[i + 1].text != "(":
            continue
        if i > 0 and toks[i - 1].text in (".", "->", "::") and not (
                toks[i - 1].text == "::" and i > 1 and toks[i - 2].text == "zv"):
            continue
        args = split_args(toks, i + 1)
        if len(args) < 3:
            continue
        (c0, c1), (m0, m1) = args[1], args[2]
        if c0 != c1 or toks[c0].kind != "str" or m0 != m1 or toks[m0].kind != "str":
            continue  # a text from a table: its literal is read where it is written
        fs.used.update((c0, m0))
        ctxt, msgid = toks[c0].value, toks[m0].value
        if not visible(msgid):
            continue
        notes = []
        if len(args) > 3:
            a, b = args[3]
            if toks[a].text == "{":
                for pa, pb in split_args(toks, a):
                    if pa > pb or toks[pa].text != "{":
                        continue
                    inner = split_args(toks, pa)
                    if len(inner) != 2 or toks[inner[0][0]].kind != "str":
                        continue
                    name = toks[inner[0][0]].value
                    expr = "".join(x.text for x in toks[inner[1][0]:inner[1][1] + 1])
                    notes.append("{%s} = %s" % (name, EXPRESSION_NOTES.get(expr, expr)))
        notes += quiz_notes(fs, i)
        for ph in re.findall(r"\{\w+\}", msgid):
            if not any(n.startswith(ph + " ") for n in notes) and ph in FILLED_LATER:
                notes.append(FILLED_LATER[ph])
        add(ctxt, room_of(ctxt, rel, fs.func_at(t.line), msgid), msgid, t.line, notes)


def quiz_notes(fs, i):
    """For a quiz statement handed to Two, Three or Ranged: which options are
    drawn and which is right."""
    toks = fs.toks
    k = i - 1
    if k < 1 or toks[k].text != "," or toks[k - 1].text != "g" or toks[k - 2].text != "(":
        return []
    name = toks[k - 3].text if k >= 3 else ""
    if name not in ("Two", "Three", "Ranged"):
        return []
    args = [re.sub(r'^Tr\(g,"[\w.-]+",("[^"]*")\)$', r"\1", "".join(x.text for x in toks[a:b + 1]))
            for a, b in split_args(toks, k - 2)]
    if name == "Two" and len(args) == 5:
        return ["the option drawn: %s or %s; answer %s" % (args[2], args[3], args[4])]
    if name == "Three" and len(args) == 4:
        return ["the option drawn: one of %s, right when it is row %s" % (args[2], args[3])]
    if name == "Ranged" and len(args) == 5:
        return ["{n} = a number from %s to %s, right when it is %s" % (args[2], args[3], args[4])]
    return []


def scan_file(path, rel, entries):
    fs = FileScan(path, rel)
    toks = fs.toks

    def add(ctxt, room, msgid, line, notes):
        key = (ctxt, msgid)
        e = entries.get(key)
        if e is None:
            e = entries[key] = Entry(ctxt, msgid)
            e.comments.append(room)
        for n in notes:
            if n not in e.comments:
                e.comments.append(n)
        ref = "%s:%d" % (rel, line)
        if ref not in e.refs:
            e.refs.append(ref)

    scan_calls(fs, rel, add)

    # Bare literals: texts kept in tables (and passed through Tr where they
    # are used) take their context from the rules above.
    for i, t in enumerate(toks):
        if t.kind != "str" or i in fs.used or not visible(t.value):
            continue
        outer = fs.outer_choice(i)
        start, end, pieces = fs.chain(*outer) if outer else fs.chain(i)
        fs.used.update(range(start, end + 1))
        prev = toks[start - 1].text if start > 0 else ""
        nxt = toks[end + 1].text if end + 1 < len(toks) else ""
        if prev in ("==", "!=") or nxt in ("==", "!="):
            continue  # compared with, never shown
        func = fs.func_at(t.line)
        calls, lhs = fs.enclosing(start)
        for variant in expand_choices(pieces):
            notes = []
            msgid = text_of(variant, rel, notes)
            if visible(msgid):
                add_one(fs, rel, func, calls, lhs, msgid, notes, pieces, t.line, add)


def expand_choices(pieces):
    """A piece `cond ? "a" : "b"` (in parentheses or std::string(...)) stands
    for two whole texts: one with each literal."""
    variants = [[]]
    for p in pieces:
        alts = [p]
        if p[0] == "expr":
            m = re.fullmatch(r'(?:std::string)?\((.*?)\?("(?:[^"\\]|\\.)*"):("(?:[^"\\]|\\.)*")\)', p[1])
            if m:
                alts = [("lit", unescape(m.group(2)), p[2]), ("lit", unescape(m.group(3)), p[2])]
        variants = [v + [a] for v in variants for a in alts]
    return variants


def add_one(fs, rel, func, calls, lhs, msgid, notes, pieces, line, add):
    """Classifies one whole text and adds it."""
    for ph in re.findall(r"\{\w+\}", msgid):
        if ph in FILLED_LATER and not any(n.startswith(ph + " ") for n in notes):
            notes.append(FILLED_LATER[ph])
    ctxt, room = classify(rel, func, calls, lhs, msgid)
    if ctxt == "quiz.statement" and func == "BuildQuizStatement" and any(
            c in ("kPeople", "kStats") for c in calls + [lhs]):
        ctxt, room = "quiz.option", ROOM_QUIZ_OPTION
    if ctxt == "quiz.statement" and len(pieces) == 1 and "{" not in msgid and "B" not in msgid \
            and "。" not in msgid and func == "BuildQuizStatement":
        ctxt, room = "quiz.option", ROOM_QUIZ_OPTION
    if ctxt in ("message", "scene") and re.fullmatch(r"s[^s&]+s&", msgid):
        ctxt, room = "name.person", "a speaker's name in the message window's first line: about 10 Latin letters"
    if msgid in PERSON_NAMES:
        ctxt, room = "name.person", PERSON_NAMES[msgid]
    if rel.endswith("new_game_screens.cpp") and len(msgid) == 20:
        ctxt, room = "name-entry.grid", ROOM_GRID
    add(ctxt, room, msgid, line, notes)


def _first_str(toks, a, b):
    for k in range(a, b + 1):
        if toks[k].kind == "str":
            return k
    return a


def source_files(root):
    for d, dirs, files in os.walk(root):
        rel = os.path.relpath(d, root)
        top = rel.split(os.sep)[0]
        if top in SKIP_DIRS or top.startswith("build") or top == "assets":
            dirs[:] = []
            continue
        dirs[:] = sorted(x for x in dirs if not x.startswith(".") and not x.startswith("build"))
        for f in sorted(files):
            if f.endswith(SOURCE_EXT):
                yield os.path.join(d, f), os.path.normpath(os.path.join(rel, f))


def asset_texts(root, entries):
    """Text data under assets/ that the game shows. The pictures' palette
    files name colours in Japanese for their authors only, and the maps
    carry no words, so today nothing here reaches the screen; a folder of
    shown texts (assets/text/*.txt, one text a line) would be read here."""
    folder = os.path.join(root, "assets", "text")
    if not os.path.isdir(folder):
        return
    for f in sorted(os.listdir(folder)):
        if not f.endswith(".txt"):
            continue
        ctxt = os.path.splitext(f)[0]
        for n, line in enumerate(open(os.path.join(folder, f), encoding="utf-8"), 1):
            line = line.rstrip("\n")
            if line and visible(line):
                key = (ctxt, line)
                e = entries.setdefault(key, Entry(ctxt, line, ["shown on screen"]))
                e.refs.append("assets/text/%s:%d" % (f, n))


def collect(root):
    entries = {}
    for path, rel in source_files(root):
        scan_file(path, rel, entries)
    asset_texts(root, entries)
    return entries


HEADER = '''# Texts of ZORVANE, made from the game's sources by tools/i18n/extract_pot.py.
# Do not edit by hand: run the tool again after changing a text in the code.
#
# Contexts (msgctxt) name the kind of place a text shows; "#." says where
# and how much room it has. See po/README.md for the whole convention.
#
# Mark-up kept from the game's message window (in texts shown through it):
#   &   a new line           @   a new page (the ▼ mark waits for a key)
#   B   highlight on (cyan)  W   highlight off (white)
#   s   brackets the speaker's name on the first line: "sNAMEs&"
#   K   ends the message with a sound and no wait (a choice follows)
#   L   ends the message with no wait
# In a Latin translation these letters are written in angle brackets
# (<B>, <W>, <s>, <K>, <L>), since B, W, K, L and s are ordinary letters
# there; & and @ stay as they are.
#
# Placeholders: {name} marks a value the code puts in: {hero} the hero's
# name, {actor} who acts in battle, {target} who is acted on, {enemy},
# {item}, {technique}, {specialty} names, {n}, {price}, {amount}, ... numbers,
# {text} a phrase that is itself an entry; a second value of the same kind is
# {item2}, {enemy2}. "#." lists what each stands for. A translation may move
# them but must keep every one.
#
#, fuzzy
msgid ""
msgstr ""
"Project-Id-Version: zorvane 1.1\\n"
"Report-Msgid-Bugs-To: \\n"
"POT-Creation-Date: 2026-12-13 00:00+0000\\n"
"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n"
"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n"
"Language-Team: LANGUAGE <LL@li.org>\\n"
"Language: \\n"
"MIME-Version: 1.0\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Content-Transfer-Encoding: 8bit\\n"
'''


def po_quote(s: str) -> str:
    s = s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t")
    return '"%s"' % s


def render(entries) -> str:
    out = [HEADER]
    # In source order: a translator reads a scene from top to bottom.
    def order(e):
        f, line = e.refs[0].rsplit(":", 1)
        return (f, int(line), e.ctxt)
    for e in sorted(entries.values(), key=order):
        out.append("")
        for c in e.comments:
            out.append("#. " + c)
        out.append("#: " + " ".join(e.refs))
        if "{" in e.msgid:
            out.append("#, python-brace-format")
        out.append("msgctxt " + po_quote(e.ctxt))
        out.append("msgid " + po_quote(e.msgid))
        out.append('msgstr ""')
    return "\n".join(out) + "\n"


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--source", default=ROOT)
    ap.add_argument("--out", default=None)
    ap.add_argument("--update", nargs="*", metavar="PO", help="merge the new template into these catalogues")
    ap.add_argument("--list", action="store_true")
    a = ap.parse_args(argv)
    entries = collect(a.source)
    if a.list:
        for e in entries.values():
            print("%s\t%s" % (e.ctxt, e.msgid))
        return 0
    out = a.out or os.path.join(a.source, "po", "zorvane.pot")
    text = render(entries)
    old = open(out, encoding="utf-8").read() if os.path.exists(out) else None
    if old != text:
        with open(out + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(out + ".tmp", out)
    print("%s: %d entries" % (out, len(entries)), file=sys.stderr)
    for po in a.update or []:
        r = subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-fuzzy-matching",
                            "--no-wrap", po, out])
        if r.returncode != 0:
            print("msgmerge failed on %s" % po, file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
