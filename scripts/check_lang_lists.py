#!/usr/bin/env python3
"""Checks the hand-written blocked.txt and common.txt word lists of tools/contentgen/data/<lang>/."""
# Format (lower case, one word a line, known categories, no repeats), how many words common.txt holds,
# how many of the themes' 3-6 letter words it covers, and which words the system's word list for the
# language does not know (printed for a human to look at: the lists hold forms a stem list lacks).
import argparse
import pathlib
import sys
import unicodedata

DATA = pathlib.Path(__file__).resolve().parent.parent / "tools" / "contentgen" / "data"
LANGUAGES = "de fr es it nl pt da se no fi pl cs hu ru jp th".split()
CATEGORIES = {"weapons", "violence", "sexual", "slang", "drugs", "illness", "hunting"}
DICTIONARIES = {
    "de": ["/usr/share/dict/ngerman"], "fr": ["/usr/share/dict/french"],
    "es": ["/usr/share/dict/spanish"], "it": ["/usr/share/dict/italian"],
    "nl": ["/usr/share/dict/dutch"], "pt": ["/usr/share/dict/portuguese"],
    "da": ["/usr/share/dict/danish"], "se": ["/usr/share/dict/swedish"],
    "no": ["/usr/share/dict/bokmaal"], "pl": ["/usr/share/dict/polish"],
    "cs": ["/usr/share/hunspell/cs_CZ.dic"], "hu": ["/usr/share/hunspell/hu_HU.dic"],
    "ru": ["/usr/share/hunspell/ru_RU.dic"], "th": ["/usr/share/hunspell/th_TH.dic"],
}
COMMON_MIN, COMMON_MAX, COVERAGE_MIN = 1500, 2500, 150


def words_of(path, categories=False):
    """(word, line number, category) for each word line; problems as text."""
    out, problems, category = [], [], "unsorted"
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if categories and line.startswith("[") and line.endswith("]"):
            category = line[1:-1].strip()
            if category not in CATEGORIES and not category.startswith("regional"):
                problems.append(f"{path}:{number}: unknown category [{category}]")
            continue
        if line != line.lower() or " " in line or "," in line:
            problems.append(f"{path}:{number}: not one lower-case word: {raw!r}")
        if unicodedata.normalize("NFC", line) != line:
            problems.append(f"{path}:{number}: not NFC: {raw!r}")
        out.append((line, number, category))
    seen = {}
    for word, number, _ in out:
        if word in seen:
            problems.append(f"{path}:{number}: '{word}' again (first on line {seen[word]})")
        seen.setdefault(word, number)
    return out, problems


def dictionary(language):
    known = set()
    for name in DICTIONARIES.get(language, []):
        path = pathlib.Path(name)
        if not path.exists():
            continue
        raw = path.read_bytes()
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError:  # some Debian word lists are Latin-1
            text = raw.decode("latin-1")
        for line in text.splitlines():
            known.add(line.split("/", 1)[0].strip().lower())
    return known


def theme_words(language):
    words = set()
    for raw in (DATA / language / "themes.txt").read_text(encoding="utf-8").splitlines():
        line = raw.split("#", 1)[0]
        parts = [p.strip() for p in line.split("|")]
        if len(parts) < 3 or ":" in parts[2]:
            continue
        for item in parts[2].split(","):
            for form in item.split("/"):
                form = form.strip().lower()
                if form and not form.startswith("-"):
                    words.add(form)
    return words


def check(language, show_unknown):
    problems = []
    folder = DATA / language
    blocked, p = words_of(folder / "blocked.txt", categories=True) if (folder / "blocked.txt").exists() else ([], [f"{language}: no blocked.txt"])
    problems += p
    common, p = words_of(folder / "common.txt") if (folder / "common.txt").exists() else ([], [f"{language}: no common.txt"])
    problems += p
    common_set = {w for w, _, _ in common}
    if common and not COMMON_MIN <= len(common_set) <= COMMON_MAX:
        problems.append(f"{language}: common.txt holds {len(common_set)} words, not {COMMON_MIN}-{COMMON_MAX}")
    short = {w for w in theme_words(language) if 3 <= len(w) <= 6}
    covered = len(short & common_set)
    if common and covered < COVERAGE_MIN:
        problems.append(f"{language}: common.txt covers {covered} short theme words, fewer than {COVERAGE_MIN}")
    clash = sorted(common_set & {w for w, _, _ in blocked})
    if clash:
        problems.append(f"{language}: in both lists: {' '.join(clash)}")
    known = dictionary(language)
    unknown = sorted({w for w, _, _ in blocked + common if known and w not in known})
    print(f"{language}: blocked {len(blocked)}, common {len(common_set)}, short theme words covered "
          f"{covered}/{len(short)}, not in the word list {len(unknown) if known else 'n/a'}")
    if show_unknown and unknown:
        print("  unknown: " + " ".join(unknown))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("languages", nargs="*", default=LANGUAGES)
    parser.add_argument("--unknown", action="store_true", help="print the words the word list lacks")
    args = parser.parse_args()
    problems = []
    for language in args.languages:
        problems += check(language, args.unknown)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
