#!/usr/bin/env bash
# Install of a generated 400 MB level of 1,500 files in 15 folders into a Quake folder,
# progress and paint callbacks live, against cp -r of the same folder. Both write to the
# same file system; the destination is removed and the disk synced before every run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
source "$here/lib/compare.bash"
driver=$build/bin/grimvale_core_bench
[ -x "$driver" ] || cmake --build "$build" --target grimvale_core_bench

work=$(mktemp -d "$build/bench-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$driver" makelevel "$work/cd" 400 1500 15
mkdir -p "$work/quake/id1"
touch "$work/quake/quake.exe"
echo "install: level of $(find "$work/cd/levels/big" -type f | wc -l) files," \
    "$(du -sm "$work/cd/levels/big" | cut -f1) MB"

prepare() {
    rm -rf "$work/quake/Grimvale" "$work/quake/grimvale" "$work/copy" "$work/settings.ini"
    sync
}
run_ours() { "$driver" install "$work/cd" "$work/quake" "$work/settings.ini"; }
run_peer() { cp -r "$work/cd/levels/big" "$work/copy"; }
prepare
run_ours
compare install "${RUNS:-5}" 1.3
