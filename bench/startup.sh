#!/usr/bin/env bash
# Start-up work of grimvale (process start to the main menu's first paint, no logo
# wait, teardown not counted) against a bare Qt window program, run alternately under one Xvfb.
# Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"; fi
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
"$build/bin/makecd" "$work" >/dev/null 2>&1
export XDG_CONFIG_HOME=$work/home/.config TMPDIR=$work GRIMVALE_QUAKE_ROOTS=$work SDL_AUDIODRIVER=dummy
export GRIMVALE_STARTUP_BENCH=1
cd "$work/cd"
# Milliseconds from the process's start to its first paint (the program prints the
# wall clock of that paint), and the process's peak RSS in KiB.
measure() {
    local start painted
    start=$(date +%s%N)
    painted=$(/usr/bin/time -f '%M' -o "$work/t" "$@" 2>/dev/null | awk '$1 == "first-paint" { print $2 }')
    [ -n "$painted" ] || { echo "no first paint from $1" >&2; exit 1; }
    echo "$(((painted - start) / 1000000)) $(cat "$work/t")"
}
for i in $(seq "$runs"); do
    echo "launcher $(measure "$build/bin/grimvale")"
    echo "bare $(measure "$build/bin/bench_bare_window")"
done > "$work/times"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
l=$(awk '$1 == "launcher" { print $2 }' "$work/times" | median)
b=$(awk '$1 == "bare" { print $2 }' "$work/times" | median)
rss=$(awk '$1 == "launcher" { print $3 }' "$work/times" | sort -n | tail -n1)
bare_rss=$(awk '$1 == "bare" { print $3 }' "$work/times" | sort -n | tail -n1)
echo "ms to first paint, median of $runs: launcher $l, bare window $b"
echo "peak RSS KiB: launcher $rss, bare window $bare_rss"
awk -v l="$l" -v b="$b" -v m="$rss" 'BEGIN { printf "startup: ratio %.2f (goal 1.40), peak MiB %.1f (goal 40)\n", l / b, m / 1024 }'
