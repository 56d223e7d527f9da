#!/usr/bin/env bash
# Helpers shared by the repository checks; sourced, not run.

# repo_grep CHECK GREP-ARGS...: prints grep's matching lines. No match is an empty answer (grep's
# status 1); a grep that fails names CHECK on stderr and ends with status 2, which ends a check run
# under `set -e` when used as `found="$(repo_grep ...)"`.
repo_grep() {
  local check="$1"
  shift
  local status=0 out
  out="$(grep "$@")" || status=$?
  if [ "$status" -gt 1 ]; then
    echo "$check: grep failed" >&2
    exit 2
  fi
  printf '%s' "$out"
}
