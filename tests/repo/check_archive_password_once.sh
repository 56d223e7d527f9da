#!/usr/bin/env bash
# Fails when the archive password of assets/settings.json appears anywhere else in the repository.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/lib.sh"

root="${1:-$(cd "$(dirname "$(readlink -f "$0")")/../.." && pwd)}"
cd "$root"
settings="assets/settings.json"
if [ ! -f "$settings" ] || [ ! -d src ]; then
  echo "archive_password_only_in_settings: $root does not look like the Tavlo repository" >&2
  exit 2
fi

password="$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["archivePassword"])' "$settings")"
if [ ${#password} -lt 4 ]; then
  echo "archive_password_only_in_settings: $settings has no archive password" >&2
  exit 2
fi
# A copy that differs only in its letters gives the secret away just the same, so the digits alone
# are searched for.
digits="${password:0:${#password}-2}"

# Build output and fuzzer scratch inputs are not part of the repository.
found="$(repo_grep archive_password_only_in_settings -rnIF --exclude-dir=.git --exclude-dir=build --exclude-dir=work -e "$digits" .)"
hits=""
while IFS= read -r line; do
  case "$line" in
    "" | "./$settings":*) ;;
    *) hits+="${line%%:*}"$'\n' ;;
  esac
done <<< "$found"
if [ -n "$hits" ]; then
  echo "the archive password belongs in $settings only (tests use their own or read it from there); found in:"
  printf '%s' "$hits" | sort -u
  exit 1
fi
echo "archive_password_only_in_settings: the password is only in $settings"
