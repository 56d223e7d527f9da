#!/usr/bin/env bash
# Fails when a file of src/ or app/ includes a header of a layer above its own, printing each offending line.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/lib.sh"

root="${1:-$(cd "$(dirname "$(readlink -f "$0")")/../.." && pwd)}"
cd "$root"
if [ ! -d src/platform ]; then
  echo "layer_includes: $root does not look like the Tavlo repository" >&2
  exit 2
fi

# The layers, lowest first: a file may include its own layer and those listed before it.
# The engine's folders come first, in the order their code needs: core holds the scene tree, the
# lifecycle and the coroutine scheduler; the store, resources and the network sit on core; the UI
# components on resources; tweens animate UI components; the input module raycasts them; schedule
# is the frame loop that drives input and tweens; render draws the UI; headless and sdl are the two
# front ends that run it all. The game's folders follow, then app/, the composition root.
# Two rules the order alone does not make: the engine includes no game code, and game code does not
# include a front end (the game runs under either; only app/ picks one).
layers=(
  platform/core
  platform/store
  platform/resources
  platform/net
  platform/ui
  platform/tween
  platform/input
  platform/schedule
  platform/render
  uikit
  audio
  content
  progress
  board
  screens
  platform/headless
  platform/sdl
  app
)
front_ends=(platform/headless platform/sdl)

declare -A rank=()
for i in "${!layers[@]}"; do rank["${layers[$i]}"]=$i; done

# Every folder must have a place: a new one is added to the table (and to src/CMakeLists.txt).
missing=""
for d in src/*/ src/platform/*/; do
  d="${d%/}"
  name="${d#src/}"
  [ "$name" = platform ] && continue
  if [ -z "${rank[$name]+set}" ]; then missing+="  src/$name"$'\n'; fi
done
if [ -n "$missing" ]; then
  echo "these folders are in no layer of tests/repo/check_layer_includes.sh:"
  printf '%s' "$missing"
  exit 1
fi

# Sets `layer` to the layer a file belongs to, from its path (no subshells: the tree has thousands of includes).
file_layer() {
  layer=""
  case "$1" in
    app/*) layer=app ;;
    src/platform/*)
      local rest="${1#src/platform/}"
      layer="platform/${rest%%/*}"
      ;;
    src/*)
      local rest="${1#src/}"
      layer="${rest%%/*}"
      ;;
  esac
}

# Sets `layer` to the layer an include names, or "" when it is no folder of ours (system and
# same-folder headers).
include_layer() {
  layer=""
  local path="$1" first="${1%%/*}"
  [ "$path" = "$first" ] && return 0
  if [ "$first" = platform ]; then
    local rest="${path#platform/}"
    layer="platform/${rest%%/*}"
  elif [ -n "${rank[$first]+set}" ]; then
    layer="$first"
  fi
}

is_front_end() {
  local f
  for f in "${front_ends[@]}"; do [ "$1" = "$f" ] && return 0; done
  return 1
}

found="$(repo_grep layer_includes -rnIE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' src app)"

hits=""
checked=0
while IFS= read -r line; do
  [ -z "$line" ] && continue
  file="${line%%:*}"
  text="${line#*:}"
  text="${text#*:}"
  included="${text#*\"}"
  included="${included%%\"*}"
  file_layer "$file"
  from="$layer"
  include_layer "$included"
  to="$layer"
  [ -z "$from" ] || [ -z "$to" ] || [ "$from" = "$to" ] && continue
  checked=$((checked + 1))
  if [ -z "${rank[$to]+set}" ]; then
    hits+="$line  (includes a folder that is in no layer)"$'\n'
  elif [ "${from%%/*}" = platform ] && [ "${to%%/*}" != platform ]; then
    hits+="$line  (the engine includes game code)"$'\n'
  elif [ "$from" != app ] && [ "${from%%/*}" != platform ] && is_front_end "$to"; then
    hits+="$line  (game code includes a front end)"$'\n'
  elif [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
    hits+="$line  ($from is below $to)"$'\n'
  fi
done <<< "$found"

if [ -n "$hits" ]; then
  echo "includes must run down the layers (${layers[*]}); found:"
  printf '%s' "$hits"
  exit 1
fi
if [ "$checked" -eq 0 ]; then
  echo "layer_includes: found no include between layers, which cannot be right" >&2
  exit 2
fi
echo "layer_includes: $checked includes between layers, all running down"
