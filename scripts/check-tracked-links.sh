#!/usr/bin/env bash
# Fails on a tracked symbolic link that points outside the clone (an absolute target, or one that
# climbs out): it names one machine's folder and breaks every other clone. Outside a git clone there
# is nothing to check.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || exit 0

status=0
while IFS= read -r -d '' entry; do
    meta="${entry%%$'\t'*}"
    path="${entry#*$'\t'}"
    [ "${meta%% *}" = 120000 ] || continue
    target="$(git cat-file blob "$(echo "$meta" | cut -d' ' -f2)")"
    case "$target" in
        /* | .. | ../*) echo "tracked link points outside the clone: $path -> $target" >&2; status=1 ;;
    esac
done < <(git ls-files -s -z)
exit "$status"
