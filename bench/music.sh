#!/usr/bin/env bash
# The music encoder against oggenc (-q 3, its default) on the same 60 s of CD samples
# (pink noise with a tone): seconds of audio per CPU second of each, and the ratio of the
# CPU times, ours over oggenc's. CPU time, since the machine may be shared.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
encoder=$build/bin/music_encode_bench
[ -x "$encoder" ] || cmake --build "$build" --target music_encode_bench
command -v oggenc >/dev/null || { echo "music: oggenc is not installed (vorbis-tools)"; exit 1; }
command -v sox >/dev/null || { echo "music: sox is not installed"; exit 1; }

work=$(mktemp -d "${BENCH_TMP:-/tmp}/grimvale-bench-music.XXXXXX")
trap 'rm -rf "$work"' EXIT
seconds=60
sox -n -r 44100 -c 2 -b 16 -e signed-integer -t raw "$work/in.raw" \
    synth $seconds pinknoise synth $seconds sine mix 440 vol 0.5

# CPU seconds (user and system) of a command and its children.
cpu_seconds() {
    bash -c '"$@" >/dev/null 2>&1; times' _ "$@" | tail -1 |
        awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } printf "%.3f", t }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours=() peer=()
for ((i = 0; i < ${RUNS:-3}; i++)); do
    ours+=("$(cpu_seconds "$encoder" "$work/in.raw" "$work/ours.ogg")")
    peer+=("$(cpu_seconds oggenc -Q -q 3 -r -o "$work/peer.ogg" "$work/in.raw")")
done
a=$(printf '%s\n' "${ours[@]}" | median)
b=$(printf '%s\n' "${peer[@]}" | median)
echo "music: ours ${ours[*]} s CPU, $(stat -c %s "$work/ours.ogg") bytes"
echo "music: oggenc ${peer[*]} s CPU, $(stat -c %s "$work/peer.ogg") bytes"
awk -v s=$seconds -v a="$a" -v b="$b" 'BEGIN {
    printf "music: %.1f against %.1f seconds of audio per CPU second\n", s / a, s / b
    printf "music: ratio %.2f (goal 1.2)\n", a / b }'
