#!/usr/bin/env bash
# Start-up work of grimvale (process start to the main menu's first paint, no logo
# wait) against a bare Qt window program, run alternately under one Xvfb.
# Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"; fi
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
"$build/bin/makecd" "$work" >/dev/null 2>&1
export XDG_CONFIG_HOME=$work/home/.config TMPDIR=$work GRIMVALE_QUAKE_ROOTS=$work SDL_AUDIODRIVER=dummy
export GRIMVALE_STARTUP_BENCH=1
cd "$work/cd"
measure() { /usr/bin/time -f '%e %M' -o "$work/t" "$@" >/dev/null 2>&1; cat "$work/t"; }
for i in $(seq "$runs"); do
    echo "launcher $(measure "$build/bin/grimvale")"
    echo "bare $(measure "$build/bin/bench_bare_window")"
done > "$work/times"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
l=$(awk '$1 == "launcher" { print $2 }' "$work/times" | median)
b=$(awk '$1 == "bare" { print $2 }' "$work/times" | median)
rss=$(awk '$1 == "launcher" { print $3 }' "$work/times" | sort -n | tail -n1)
bare_rss=$(awk '$1 == "bare" { print $3 }' "$work/times" | sort -n | tail -n1)
echo "wall seconds, median of $runs: launcher $l, bare window $b"
echo "peak RSS KiB: launcher $rss, bare window $bare_rss"
awk -v l="$l" -v b="$b" -v m="$rss" 'BEGIN { printf "startup: ratio %.2f (goal 2.0), peak MiB %.1f (goal 60)\n", l / b, m / 1024 }'
