#!/usr/bin/env python3
# Checks the hand-written English trivia themes (data/en/trivia.txt) for format, safety and coverage rules.
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent / "data"
FAMILIES = {line.split("|")[0].strip() for line in (HERE / "families.txt").read_text().splitlines()
            if line.strip() and not line.startswith("#")}


def blocked_words():
    words = set()
    for line in (HERE / "en" / "blocked.txt").read_text().splitlines():
        line = line.split("#")[0].strip()
        if line and not line.startswith("["):
            words.add(line)
    return words


def dictionary_words():
    # The content builder keeps only answers its English list holds in lower case (a capital marks a name).
    path = Path("/usr/share/dict/american-english")
    if not path.exists():
        return None
    return {w.strip() for w in path.read_text(encoding="utf-8", errors="ignore").splitlines()}


def breaks_title(word, title):
    for t in re.split(r"[^a-z]+", title.lower()):
        if len(t) < 3:
            continue
        if word == t:
            return True
        if len(t) >= 4:
            stem = t[:max(3, len(t) * 3 // 4)]
            if word.startswith(stem) and abs(len(word) - len(t)) <= 2:
                return True
    return False


def clue_names_word(word, clue):
    for w in re.findall(r"[a-z]+", clue.lower()):
        if w == word or (w.startswith(word) and len(w) - len(word) <= 3):
            return True
        if len(w) >= 3 and word.startswith(w) and len(word) - len(w) <= 4:
            return True
        if len(word) >= 5 and w[:max(4, len(word) * 3 // 4)] == word[:max(4, len(word) * 3 // 4)] \
                and abs(len(w) - len(word)) <= 3:
            return True
    return False


def main(path):
    blocked = blocked_words()
    errors = []
    themes = []
    cur = None
    for n, raw in enumerate(Path(path).read_text().splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        where = f"{path}:{n}"
        if line.startswith("=="):
            m = re.fullmatch(r"==\s*(\w+)\s*\|\s*(.+)", line)
            if not m:
                errors.append(f"{where}: bad theme line")
                continue
            fam, title = m.group(1), m.group(2).strip()
            if fam not in FAMILIES:
                errors.append(f"{where}: unknown family {fam}")
            small = {"and", "of", "the", "in", "on", "at", "a", "an", "to", "for", "with", "by", "or"}
            for i, t in enumerate(title.split()):
                if (i == 0 or t.lower() not in small) and not t[0].isupper():
                    errors.append(f"{where}: title not in title case: {title}")
            cur = {"title": title, "line": n, "words": []}
            themes.append(cur)
            continue
        if cur is None:
            errors.append(f"{where}: word before any theme")
            continue
        m = re.fullmatch(r"([a-z/]+):\s+(.+)", line)
        if not m:
            errors.append(f"{where}: bad word line")
            continue
        forms, clue = m.group(1).split("/"), m.group(2).strip()
        for f in forms:
            if not re.fullmatch(r"[a-z]{3,10}", f):
                errors.append(f"{where}: bad word {f}")
            if f in blocked:
                errors.append(f"{where}: blocked word {f}")
            if breaks_title(f, cur["title"]):
                errors.append(f"{where}: {f} breaks title {cur['title']}")
            if clue_names_word(f, clue):
                errors.append(f"{where}: clue names its answer {f}")
        if len(clue) > 70:
            errors.append(f"{where}: clue longer than 70 ({len(clue)})")
        if "(" in clue or ")" in clue:
            errors.append(f"{where}: parenthesis in clue")
        if clue.endswith("."):
            errors.append(f"{where}: final full stop")
        if not clue[0].isupper():
            errors.append(f"{where}: clue not in sentence case")
        cur["words"].append((forms, clue, n))
    distinct = set()
    lengths = {}
    notes = []
    for th in themes:
        ws = th["words"]
        if not 14 <= len(ws) <= 30:
            errors.append(f"{path}:{th['line']}: {th['title']} has {len(ws)} words")
        seen_w, seen_c = set(), set()
        for forms, clue, n in ws:
            if forms[0] in seen_w:
                errors.append(f"{path}:{n}: {forms[0]} twice in {th['title']}")
            if clue.lower() in seen_c:
                errors.append(f"{path}:{n}: clue twice in {th['title']}")
            for other in seen_w:
                a, b = sorted((other, forms[0]), key=len)
                if b.startswith(a) and len(b) - len(a) <= 4:
                    notes.append(f"{path}:{n}: note: {b} begins with {a} in {th['title']}")
            seen_w.add(forms[0])
            seen_c.add(clue.lower())
            distinct.add(forms[0])
            lengths[len(forms[0])] = lengths.get(len(forms[0]), 0) + 1
    titles = [t["title"] for t in themes]
    for t in set(titles):
        if titles.count(t) > 1:
            errors.append(f"{path}: title {t} used {titles.count(t)} times")
    if themes and not (themes[0]["title"] == "Fruits"
                       and {"fig", "pear", "plum"} <= {f[0][0] for f in themes[0]["words"]}):
        errors.append(f"{path}: first theme must be Fruits with fig, pear and plum")
    listed = dictionary_words()
    if listed is not None:
        block = {w.strip() for w in (HERE / "en" / "blocklist.txt").read_text().splitlines()
                 if w.strip() and not w.startswith("#")}
        kept_words = set()
        short = 0
        for th in themes:
            kept = [f[0] for f, _, _ in th["words"] if any(x in listed and x not in block for x in f)]
            missing = [f[0] for f, _, _ in th["words"] if not any(x in listed and x not in block for x in f)]
            kept_words |= set(kept)
            if missing:
                notes.append(f"{path}:{th['line']}: note: not in the word list: {' '.join(missing)}")
            if len(kept) < 14:
                short += 1
                errors.append(f"{path}:{th['line']}: {th['title']} keeps {len(kept)} listed words")
        print(f"listed: distinct words kept {len(kept_words)}, themes under 14 listed words {short}")
    for e in notes + errors:
        print(e)
    entries = sum(len(t["words"]) for t in themes)
    print(f"themes {len(themes)}, entries {entries}, distinct words {len(distinct)}, errors {len(errors)}")
    print("lengths " + ", ".join(f"{k}:{lengths[k]}" for k in sorted(lengths)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else str(HERE / "en" / "trivia.txt")))
