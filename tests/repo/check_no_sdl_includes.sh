#!/usr/bin/env bash
# Fails when code outside src/platform/sdl/ includes an SDL header, printing each offending line.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/lib.sh"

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

found="$(repo_grep no_sdl_outside_sdl_folder -rnIE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL' "${dirs[@]}")"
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
