#!/usr/bin/env bash
# The viewer's rich-text reader on a 2.4 MB document written by a real word processor
# (the help text repeated), against unrtf's text output of the same file.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/compare.bash"
reader=$build/bin/rtf_text_bench
[ -x "$reader" ] || cmake --build "$build" --target rtf_text_bench
command -v unrtf >/dev/null || { echo "rtf: unrtf is not installed"; exit 1; }

work=$(mktemp -d "${BENCH_TMP:-/tmp}/grimvale-bench-rtf.XXXXXX")
trap 'rm -rf "$work"' EXIT
source_rtf=$here/../tests/launcher/core/data/rtf/help-writer.rtf
# The document's head (tables, styles, page), its body many times, one closing brace.
body_from=$(grep -n '^{\\\*\\ftnsep' "$source_rtf" | cut -d: -f1)
{
    sed -n "1,$((body_from - 1))p" "$source_rtf"
    body=$(sed -n "${body_from},\$p" "$source_rtf" | sed '$ s/}$//')
    for ((i = 0; i < 600; i++)); do printf '%s\n' "$body"; done
    echo '}'
} >"$work/big.rtf"
echo "rtf: $(stat -c %s "$work/big.rtf") bytes, $("$reader" "$work/big.rtf" | wc -l) paragraphs"

prepare() { :; }
run_ours() { "$reader" "$work/big.rtf"; }
run_peer() { unrtf --text "$work/big.rtf"; }
compare rtf "${RUNS:-5}" 1.0
