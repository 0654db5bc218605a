#!/usr/bin/env bash
# Finding Quake in a Steam library of a home of about 100,000 folders: the probe of the
# known places against the walk of the whole home, which reaches the library after
# nine tenths of the tree. Both run in one process, several times each; the line printed
# last is "locate: known place X ms, walk Y ms" (goal: X at most 1/100 of Y).
set -euo pipefail
source "$(dirname "$0")/lib/compare.bash"

tmp=${BENCH_TMP:-$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "$build")}
work=$(mktemp -d "$tmp/grimvale-bench-locate.XXXXXX")
trap 'rm -rf "$work"' EXIT
home=$work/home
"$driver" maketree "$home" 10 5
# A second Steam library, named by the first one's libraryfolders.vdf, in a folder the
# walk takes late ("00 Games" sorts after "0" and before "1"; the walk goes from the last).
library="$home/00 Games/SteamLibrary"
mkdir -p "$home/.local/share/Steam/steamapps" "$library/steamapps/common/Quake/Id1"
printf '"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n\t"1"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n}\n' \
    "$home/.local/share/Steam" "$library" >"$home/.local/share/Steam/steamapps/libraryfolders.vdf"
printf 'PACK' >"$library/steamapps/common/Quake/Id1/PAK0.PAK"
printf 'PACK' >"$library/steamapps/common/Quake/Id1/PAK1.PAK"
echo "locate: home of $(find "$home" -mindepth 1 -type d | wc -l) folders"
"$driver" locate "$home" "$work/settings.ini" "${RUNS:-5}"
