#!/usr/bin/env bash
# The CD as a disc image against the CD as files:
#  (a) installing a generated 200 MB level of 800 files with grimvale --cd IMAGE --install,
#      against bsdtar -xf of the same level's files from the same ISO image (goal 1.0);
#  (b) the launcher's start-up (process start to the main menu's first paint) on the
#      sample's ISO image against the sample's folder, alternately under one Xvfb (goal 1.15).
# The sample levels are a few kilobytes each, which would time process starts only: the
# install runs on a level of the size of a real one, in an image made as the sample's is.
# Usage: bench/image.sh BUILD_DIR
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"; fi
source "$(dirname "$0")/lib/compare.bash"
for tool in genisoimage bsdtar; do
    command -v "$tool" >/dev/null || { echo "image: skipped: $tool is not installed"; exit 0; }
done

work=$(mktemp -d "$build/bench-image.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bin/makecd" "$work/sample" >/dev/null 2>&1
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export TMPDIR=$work GRIMVALE_QUAKE_ROOTS=$work/sample GRIMVALE_ENGINE=$work/sample/engine/quakespasm
export SDL_AUDIODRIVER=dummy GRIMVALE_MEDIA_ROOTS=$work/none
mkdir -p "$HOME"
quake=$work/sample/quake
iso=$work/sample/images/grimvale.iso
if ! "$build/bin/grimvale" --cd "$iso" --quake "$quake" --list >/dev/null 2>"$work/probe"; then
    echo "image: $(head -n1 "$work/probe")"
    echo "image: skipped: disc images not readable yet"
    exit 0
fi

# (a) Install from an image.
"$driver" makelevel "$work/big" 200 800 10
genisoimage -quiet -J -R -input-charset utf-8 -o "$work/big.iso" "$work/big"
files=$(find "$work/big/levels/big" -type f | wc -l)
rm -rf "$work/big"
echo "image install: level of $files files, $(($(stat -c %s "$work/big.iso") / 1048576)) MB image"
prepare() {
    rm -rf "$quake/Grimvale" "$work/copy" "$XDG_CONFIG_HOME"
    mkdir -p "$work/copy"
    sync
}
run_ours() { "$build/bin/grimvale" --cd "$work/big.iso" --quake "$quake" --install Big; }
run_peer() { bsdtar -xf "$work/big.iso" -C "$work/copy" levels/big; }
prepare
run_ours >/dev/null 2>&1 || { echo "image install: grimvale --install from the image failed" >&2; exit 1; }
installed=$(find "$quake/Grimvale" -type f | wc -l)
[ "$installed" -ge "$files" ] || { echo "image install: $installed files installed of $files" >&2; exit 1; }
compare image-install "${RUNS:-5}" 1.0

# (b) Start-up on the image against start-up on the folder.
export GRIMVALE_STARTUP_BENCH=1
rm -rf "$XDG_CONFIG_HOME"
cd "$HOME"
first_paint_ms() {
    local start painted
    start=$(date +%s%N)
    painted=$("$build/bin/grimvale" --cd "$1" 2>/dev/null | awk '$1 == "first-paint" { print $2 }')
    [ -n "$painted" ] || { echo "no first paint on $1" >&2; exit 1; }
    echo $(((painted - start) / 1000000))
}
runs=${STARTUP_RUNS:-15}
first_paint_ms "$iso" >/dev/null
first_paint_ms "$work/sample/cd" >/dev/null
for i in $(seq "$runs"); do
    echo "image $(first_paint_ms "$iso")"
    echo "folder $(first_paint_ms "$work/sample/cd")"
done >"$work/times"
median_of() { awk -v k="$1" '$1 == k { print $2 }' "$work/times" | median; }
i=$(median_of image) f=$(median_of folder)
echo "ms to first paint, median of $runs: image $i, folder $f"
awk -v i="$i" -v f="$f" 'BEGIN { printf "image startup: ratio %.2f (goal 1.15)\n", i / f }'
