#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what .clang-format makes of it, naming each file.
set -euo pipefail

root="${1:-$(cd "$(dirname "$(readlink -f "$0")")/../.." && pwd)}"
cd "$root"
if [ ! -f .clang-format ] || [ ! -d src ]; then
  echo "clang_format: $root does not look like the Tavlo repository" >&2
  exit 2
fi
format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$format" >/dev/null; then
  echo "clang_format: $format not found (scripts/setup installs it)" >&2
  exit 2
fi

# The tracked files when this is a checkout, else every C++ file below the source folders.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git -C "$root" ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src app tools tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
present=()
for f in "${files[@]}"; do
  if [ -f "$f" ]; then present+=("$f"); fi
done
files=("${present[@]}")
# One clang-format run over all files; each finding starts with "FILE:LINE:COLUMN: error:".
status=0
report="$("$format" --dry-run --Werror "${files[@]}" 2>&1 >/dev/null)" || status=$?
mapfile -t bad < <(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ ${#bad[@]} -eq 0 ]; then
  echo "clang_format: $format failed:" >&2
  printf '%s\n' "$report" >&2
  exit 2
fi
if [ ${#bad[@]} -gt 0 ]; then
  echo "These files are not formatted as .clang-format says (run: clang-format -i FILE):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "clang_format: ${#files[@]} files follow .clang-format"
