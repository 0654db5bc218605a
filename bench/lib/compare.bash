# Sourced by the comparison scripts with the build folder as $1 (default "build"); sets
# build and driver (the core benchmark program, built when missing). The script defines prepare (untimed, before every
# run), run_ours and run_peer; compare times them in turn, A B A B …, after one warm-up
# each, and prints both medians and, as its last line, "NAME: ratio R (goal G)".

elapsed_us() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# compare NAME RUNS GOAL
compare() {
    local name=$1 runs=$2 goal=$3 i ours=() peer=()
    prepare && run_ours >/dev/null 2>&1
    prepare && run_peer >/dev/null 2>&1
    for ((i = 0; i < runs; i++)); do
        prepare
        ours+=("$(elapsed_us run_ours)")
        prepare
        peer+=("$(elapsed_us run_peer)")
    done
    local a b
    a=$(printf '%s\n' "${ours[@]}" | median)
    b=$(printf '%s\n' "${peer[@]}" | median)
    echo "$name: ours ${ours[*]} us"
    echo "$name: peer ${peer[*]} us"
    awk -v n="$name" -v a="$a" -v b="$b" -v g="$goal" \
        'BEGIN { printf "%s: medians %.3f s against %.3f s\n%s: ratio %.2f (goal %s)\n", n, a / 1e6, b / 1e6, n, a / b, g }'
}

build=$(cd "${1:-build}" && pwd)
driver=$build/bin/launcher_core_bench
[ -x "$driver" ] || cmake --build "$build" --target launcher_core_bench
