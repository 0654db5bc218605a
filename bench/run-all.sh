#!/usr/bin/env bash
# Runs every benchmark script of this folder; each prints its result as its last line.
set -uo pipefail
build=${1:-build}
here=$(dirname "$0")
status=0
for script in "$here"/*.sh; do
    [ "$(basename "$script")" = run-all.sh ] && continue
    echo "== $(basename "$script")"
    bash "$script" "$build" || status=1
done
exit $status
