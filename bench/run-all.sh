#!/usr/bin/env bash
# Runs every comparison script of this folder (all but this one) against a build folder;
# each prints its result as its last line.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
status=0
for script in "$here"/*.sh; do
    [ "$(basename "$script")" = "$(basename "$0")" ] && continue
    echo "== $(basename "$script")"
    bash "$script" "$build" || status=1
done
exit $status
