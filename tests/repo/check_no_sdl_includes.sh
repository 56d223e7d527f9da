#!/usr/bin/env bash
# Fails when code outside src/platform/sdl/ includes an SDL header, printing each offending line.
set -euo pipefail

root="${1:-$(cd "$(dirname "$(readlink -f "$0")")/../.." && pwd)}"
cd "$root"
self="tests/repo/$(basename "$0")"

# bench/ and fuzz/ are checked too: they link the engine the same way the game does.
dirs=()
for d in src app tools tests bench fuzz; do
  if [ -d "$d" ]; then dirs+=("$d"); fi
done
if [ ${#dirs[@]} -eq 0 ] || [ ! -d src ]; then
  echo "no_sdl_outside_sdl_folder: $root does not look like the Tavlo repository" >&2
  exit 2
fi

# grep exits 1 when nothing matches, which is the passing case here.
status=0
found="$(grep -rnIE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL' "${dirs[@]}")" || status=$?
if [ "$status" -gt 1 ]; then
  echo "no_sdl_outside_sdl_folder: grep failed" >&2
  exit 2
fi
hits=""
while IFS= read -r line; do
  case "$line" in
    "" | src/platform/sdl/* | "$self":*) ;;
    *) hits+="$line"$'\n' ;;
  esac
done <<< "$found"
if [ -n "$hits" ]; then
  echo "SDL headers may only be included under src/platform/sdl/; found:"
  printf '%s' "$hits"
  exit 1
fi
echo "no_sdl_outside_sdl_folder: no SDL includes outside src/platform/sdl/"
