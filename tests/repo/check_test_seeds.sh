#!/usr/bin/env bash
# Fails when a test seeds a random generator with a fixed number or the OS instead of its test seed.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/lib.sh"

root="${1:-$(cd "$(dirname "$(readlink -f "$0")")/../.." && pwd)}"
cd "$root"
self="tests/repo/$(basename "$0")"
if [ ! -d tests/support ]; then
  echo "tests_use_their_seed: $root does not look like the Tavlo repository" >&2
  exit 2
fi

# A seed that is not printed cannot be replayed: every test takes testing::TestSeed()
# (tests/support/TestSeed.h), which TAVLO_TEST_SEED fixes. Only these may seed otherwise:
allowed=(
  tests/support/TestSeed.cpp          # draws the seeds
  tests/platform/core/Random_test.cpp # the generator's own reproducibility, seed by seed
  tests/sdl/BoardGolden_test.cpp      # a stored picture of one particular board
  tests/sdl/MainSceneGolden_test.cpp  # the play screen's stored picture holds one particular board
  tests/platform/store/StoreSandbox.h # unique folder names, not a test's draws
)
generator='InitState|RandomStream|mt19937(_64)?|minstd_rand0?|default_random_engine|ranlux[0-9a-z_]*|knuth_b'
pattern="random_device|(^|[^A-Za-z_])srand[[:space:]]*\(|($generator)[[:space:]]*[A-Za-z_0-9]*[[:space:]]*[({][[:space:]]*[0-9]"

found="$(repo_grep tests_use_their_seed -rnIE "$pattern" tests)"
hits=""
while IFS= read -r line; do
  [ -n "$line" ] || continue
  file="${line%%:*}"
  [ "$file" = "$self" ] && continue
  for a in "${allowed[@]}"; do [ "$file" = "$a" ] && continue 2; done
  hits+="$line"$'\n'
done <<< "$found"
if [ -n "$hits" ]; then
  echo "tests seed random generators with testing::TestSeed() (tests/support/TestSeed.h); found:"
  printf '%s' "$hits"
  exit 1
fi
echo "tests_use_their_seed: every seeded generator in tests/ takes the test's seed"
