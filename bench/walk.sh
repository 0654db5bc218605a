#!/usr/bin/env bash
# The Quake search's full walk of a tree of 111,110 folders (fanout 10, depth 5, no Quake
# anywhere), progress, paint and cue callbacks live, against find over the same tree.
set -euo pipefail
source "$(dirname "$0")/lib/compare.bash"

# On a memory file system when there is one: removing 111,110 folders from a busy disk
# can take minutes. BENCH_TMP chooses another place.
tmp=${BENCH_TMP:-$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "$build")}
work=$(mktemp -d "$tmp/grimvale-bench-walk.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$driver" maketree "$work/tree" 10 5
echo "walk: tree of $(find "$work/tree" -mindepth 1 -type d | wc -l) folders"
"$driver" walk "$work/tree" "$work/settings.ini"

prepare() { :; }
run_ours() { "$driver" walk "$work/tree" "$work/settings.ini"; }
run_peer() { find "$work/tree" -type d -name quake.exe; }
compare walk "${RUNS:-5}" 0.40
