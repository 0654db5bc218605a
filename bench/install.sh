#!/usr/bin/env bash
# Install of a generated 400 MB level of 1,500 files in 15 folders into a Quake folder,
# progress and paint callbacks live, against cp -r of the same folder. Both write to the
# same file system; the destination is removed and the disk synced before every run.
set -euo pipefail
source "$(dirname "$0")/lib/compare.bash"

work=$(mktemp -d "$build/bench-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$driver" makelevel "$work/cd" 400 1500 15
mkdir -p "$work/quake/id1"
touch "$work/quake/quake.exe"
echo "install: level of $(find "$work/cd/levels/big" -type f | wc -l) files," \
    "$(du -sm "$work/cd/levels/big" | cut -f1) MB"

# The settings store stays between runs, as a user's does; each run rewrites the same values.
settings=$work/settings.ini
# The copies' times swing with the disk's background work: nine pairs give a steadier median.
runs=${RUNS:-9}
prepare() {
    rm -rf "$work/quake/Grimvale" "$work/quake/grimvale" "$work/copy"
    sync
}
run_ours() { "$driver" install "$work/cd" "$work/quake" "$settings"; }
run_peer() { cp -r "$work/cd/levels/big" "$work/copy"; }
prepare
run_ours

# For the record: the store is written durably (synced) at most a few times an install (all
# the planned paths, the outcome), and not at all when a run records what is on record already.
# With the store on a memory file system the difference shows what those writes cost.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    in_memory=$(mktemp /dev/shm/grimvale-bench-settings.XXXXXX)
    trap 'rm -rf "$work" "$in_memory"' EXIT
    settings=$in_memory
    compare install-store-in-memory "$runs" 0.90
    settings=$work/settings.ini
fi
compare install "$runs" 0.90
