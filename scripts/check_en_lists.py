#!/usr/bin/env python3
"""Checks the hand-written English theme lists and common-word list before the content build."""
import math
import re
import sys
from collections import Counter, defaultdict
from pathlib import Path

DATA = Path(__file__).resolve().parent.parent / "tools/contentgen/data"
EN = DATA / "en"


def read_words(path):
    words = []
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line and not line.startswith("["):
            words.append(line.lower())
    return words


def title_words(title):
    return [w for w in re.split(r"[^A-Za-z0-9]+", title.upper()) if len(w) >= 3]


def is_form_of(answer, word):
    if answer == word:
        return True
    if len(word) < 4:
        return False
    stem = max(3, math.ceil(0.75 * len(word)))
    return len(answer) >= stem and abs(len(answer) - len(word)) <= 2 and answer[:stem] == word[:stem]


def main():
    families = [l.split("|")[0].strip() for l in (DATA / "families.txt").read_text().splitlines()
                if l.strip() and not l.startswith("#")]
    blocked = set(read_words(EN / "blocked.txt")) | set(read_words(EN / "blocklist.txt"))
    dictionary = set(w.strip().lower() for w in open("/usr/share/dict/american-english", encoding="utf-8"))
    errors, warnings = [], []
    themes = []
    titles = Counter()
    for n, line in enumerate((EN / "themes.txt").read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 3:
            errors.append(f"{n}: want 'family | Title | words'")
            continue
        family, title, words = parts
        where = f"{n} {title}"
        if family not in families:
            errors.append(f"{where}: unknown family {family}")
        if title != " ".join(w[:1].upper() + w[1:] if w not in ("and", "of", "the", "in", "at", "on", "a", "for", "to", "with", "by") or i == 0 else w
                             for i, w in enumerate(title.split())):
            errors.append(f"{where}: title not in title case")
        titles[title] += 1
        entries = [e.strip() for e in words.split(",")]
        groups = [e.split("/") for e in entries]
        seen = set()
        for g in groups:
            for f in g:
                if not re.fullmatch(r"[a-z]{3,10}", f):
                    errors.append(f"{where}: bad word '{f}'")
                if f in seen:
                    errors.append(f"{where}: duplicate '{f}'")
                seen.add(f)
                if f in blocked:
                    errors.append(f"{where}: blocked '{f}'")
                for tw in title_words(title):
                    if is_form_of(f.upper(), tw):
                        errors.append(f"{where}: '{f}' is a form of title word {tw}")
        group_of = {f: tuple(g) for g in groups for f in g}
        for g in groups:
            # The builder takes answers from american-english; a spelling variant may stand beside its entry there.
            if not any(f in dictionary for f in g):
                errors.append(f"{where}: '{'/'.join(g)}' not in american-english")
        for f in seen:
            for suffix in ("s", "es"):
                if f + suffix in seen and group_of[f] != group_of[f + suffix]:
                    errors.append(f"{where}: plural '{f}{suffix}' beside '{f}'")
            if f.endswith("y") and f[:-1] + "ies" in seen:
                errors.append(f"{where}: plural beside '{f}'")
        inside = [(a, b) for a in seen for b in seen if a != b and a in b]
        if len(inside) > 4:
            warnings.append(f"{where}: {len(inside)} words inside others: {inside[:6]}")
        if not 20 <= len(entries) <= 45:
            errors.append(f"{where}: {len(entries)} words, want 20-45")
        long_words = sum(1 for g in groups if len(g[0]) >= 6)
        if long_words < 8:
            errors.append(f"{where}: {long_words} words of 6+ letters, want 8")
        themes.append((family, title, groups))
    for t, c in titles.items():
        if c > 1:
            errors.append(f"title used twice: {t}")
    if themes and not ("fig" in sum(themes[0][2], []) and themes[0][1] == "Fruits"):
        errors.append("first theme must be Fruits with fig, pear, plum")

    distinct = set(f for _, _, gs in themes for g in gs for f in g)
    by_family = Counter(f for f, _, _ in themes)
    words_by_family = defaultdict(set)
    for f, _, gs in themes:
        words_by_family[f] |= set(x for g in gs for x in g)
    by_length = Counter(len(w) for w in distinct)
    print(f"themes {len(themes)}, distinct words {len(distinct)}, slots {sum(len(g) for _, _, g in themes)}")
    print("by length: " + ", ".join(f"{k}:{by_length[k]}" for k in sorted(by_length)))
    print("themes/words by family: " + ", ".join(f"{f} {by_family[f]}/{len(words_by_family[f])}" for f in families))
    for f in families:
        if by_family[f] <= 10:
            errors.append(f"family {f} has {by_family[f]} themes")

    common_path = EN / "common.txt"
    if common_path.exists():
        common = read_words(common_path)
        cset = set(common)
        for w in Counter(common).items():
            if w[1] > 1:
                errors.append(f"common.txt: duplicate {w[0]}")
        for w in common:
            if not re.fullmatch(r"[a-z]+", w):
                errors.append(f"common.txt: bad word '{w}'")
            if w in blocked:
                errors.append(f"common.txt: blocked '{w}'")
            if w not in dictionary:
                warnings.append(f"common.txt: '{w}' not in american-english")
        used = [(t, x) for _, t, gs in themes for g in gs for x in g if x in cset and 3 <= len(x) <= 6]
        print(f"common.txt {len(cset)} words; theme words in it (3-6 letters) {len(set(x for _, x in used))} "
              f"over {len(set(t for t, _ in used))} themes")
    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("ERROR:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
