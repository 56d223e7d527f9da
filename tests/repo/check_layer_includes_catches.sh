#!/usr/bin/env bash
# Runs the layer check on small made-up trees: it must pass the one-way tree and fail each kind of upward include.
set -uo pipefail

check="$(cd "$(dirname "$(readlink -f "$0")")" && pwd)/check_layer_includes.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A tree with one folder per layer and includes that all run down.
make_tree() {
  local t="$1" d
  rm -rf "$t"
  for d in platform/core platform/store platform/resources platform/net platform/ui platform/tween \
           platform/input platform/schedule platform/render platform/headless platform/sdl \
           uikit audio content progress board screens; do
    mkdir -p "$t/src/$d"
    echo "// $d" > "$t/src/$d/Unit.h"
  done
  mkdir -p "$t/app"
  echo '#include "platform/core/Unit.h"' >> "$t/src/platform/schedule/Unit.h"
  echo '#include "platform/input/Unit.h"' >> "$t/src/platform/schedule/Unit.h"
  echo '#include "platform/render/Unit.h"' >> "$t/src/uikit/Unit.h"
  echo '#include "uikit/Unit.h"' >> "$t/src/progress/Unit.h"
  echo '#include "content/Unit.h"' >> "$t/src/board/Unit.h"
  echo '#include "board/Unit.h"' >> "$t/src/screens/Unit.h"
  echo '#include "screens/Unit.h"' >> "$t/app/main.cpp"
  echo '#include "platform/sdl/Unit.h"' >> "$t/app/main.cpp"
  echo '#include <vector>' >> "$t/src/board/Unit.h"
}

failures=0
expect() {
  local want="$1" what="$2" t="$3" rc=0
  bash "$check" "$t" > "$work/out.txt" 2>&1 || rc=$?
  if [ "$rc" -ne "$want" ]; then
    echo "FAIL: $what: exit $rc, expected $want"
    cat "$work/out.txt"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

tree="$work/tree"
make_tree "$tree"
expect 0 "a one-way tree passes" "$tree"

# Each case: the file that gets the include, and the include.
cases=(
  "src/content/Unit.h|screens/Unit.h|content includes screens"
  "src/progress/Unit.h|board/Unit.h|progress includes board"
  "src/uikit/Unit.h|audio/Unit.h|uikit includes audio"
  "src/screens/Unit.h|platform/sdl/Unit.h|game code includes a front end"
  "src/board/Unit.h|platform/headless/Unit.h|game code includes the headless front end"
  "src/platform/core/Unit.h|platform/schedule/Unit.h|core includes schedule"
  "src/platform/input/Unit.h|platform/schedule/Unit.h|input includes the frame loop"
  "src/platform/ui/Unit.h|platform/input/Unit.h|ui includes input"
  "src/platform/render/Unit.h|uikit/Unit.h|the engine includes game code"
  "src/platform/sdl/Unit.h|board/Unit.h|a front end includes game code"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file include what <<< "$c"
  make_tree "$tree"
  echo "  #  include \"$include\"" >> "$tree/$file"
  expect 1 "$what" "$tree"
done

make_tree "$tree"
mkdir -p "$tree/src/extras"
expect 1 "a folder in no layer" "$tree"

echo "$((${#cases[@]} + 2 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
