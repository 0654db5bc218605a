#!/usr/bin/env bash
# Runs every comparison script of this folder (all but this one) against a build folder;
# each prints its result as its last line. Then the ratios again, each against its goal.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
status=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for script in "$here"/*.sh; do
    [ "$(basename "$script")" = "$(basename "$0")" ] && continue
    echo "== $(basename "$script")"
    bash "$script" "$build" 2>&1 | tee -a "$log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
done
echo "== against the goals"
# "NAME: … ratio R (goal G)", "…, peak MiB M (goal L)", "video: first frame A ms against B (goal no
# later), dropped D (goal 0)": each at most its goal.
awk '
function report(what, value, goal) {
    printf "%-22s %8s against %-8s %s\n", what, value, goal, (value + 0 <= goal + 0) ? "met" : "NOT met"
}
{ name = $1; sub(":", "", name) }
match($0, /ratio [0-9.]+ \(goal [0-9.]+\)/) {
    split(substr($0, RSTART, RLENGTH), f, /[ ()]+/); report(name " ratio", f[2], f[4])
}
match($0, /peak MiB [0-9.]+ \(goal [0-9.]+\)/) {
    split(substr($0, RSTART, RLENGTH), f, /[ ()]+/); report(name " peak MiB", f[3], f[5])
}
match($0, /first frame [0-9.]+ ms against [0-9.]+/) {
    split(substr($0, RSTART, RLENGTH), f, " "); report(name " first frame ms", f[3], f[6])
}
match($0, /dropped [0-9.]+ \(goal 0\)/) {
    split(substr($0, RSTART, RLENGTH), f, /[ ()]+/); report(name " dropped frames", f[2], 0)
}' "$log"
exit $status
