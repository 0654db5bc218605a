#!/usr/bin/env bash
# The real vantrel on the CD's ISO image, named as its one argument and started away
# from it: the demos listed from the image, Enter on a demo copies that demo (only it) into
# the private cache and starts its install script there.
set -euo pipefail
source "$(dirname "$0")/helpers.bash"
"$bin/makecd" "$work/sample" >/dev/null
image=$work/sample/images/grimvale.iso
export HOME=$work/home XDG_CACHE_HOME=$work/cache VANTREL_DEMO_LOG=$work/demo.log
mkdir -p "$HOME"

(cd "$HOME" && exec "$bin/vantrel" "$image") &
pid=$!
wait_browser >/dev/null
target=$(row_of "$work/sample/demos" starfall)
for _ in $(seq 1 "$target"); do xdotool key Down; sleep 0.2; done
xdotool key Return
for _ in $(seq 100); do
    [ -s "$VANTREL_DEMO_LOG" ] && break
    sleep 0.1
done
copies=("$XDG_CACHE_HOME"/vantrel/*/demos)
[ -d "${copies[0]}/starfall" ] || fail "no copy of the demo in the cache: $(find "$XDG_CACHE_HOME" 2>/dev/null | head)"
expected=$(printf 'install\t%s\t--target\tC:\\Games\\Star fall\t/quiet' "${copies[0]}/starfall")
grep -qxF "$expected" "$VANTREL_DEMO_LOG" || fail "install log: $(cat "$VANTREL_DEMO_LOG" 2>/dev/null)"
diff -r "$work/sample/demos/starfall" "${copies[0]}/starfall" >/dev/null || fail "the copy differs from the demo"
[ "$(ls "${copies[0]}")" = starfall ] || fail "more than the demo was copied: $(ls "${copies[0]}")"
escape_ends_browser
echo "1 passed, 0 failed"
