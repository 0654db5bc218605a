#!/usr/bin/env bash
# The real vantrel on the sample demos under Xvfb: the first demo shown at start, the
# arrow keys changing the shown demo, Enter starting the install script in the demo's
# folder with its arguments, Explore opening the folder, Escape ending the program. Screenshots stay in
# build/test-output/ for a look.
set -euo pipefail
source "$(dirname "$0")/helpers.bash"
shots=$bin/../test-output
mkdir -p "$shots"

if [ -d "$bin/../sample/demos" ]; then
    cp -r "$bin/../sample/demos" "$work/demos"
else
    "$bin/makecd" "$work/sample" >/dev/null
    mv "$work/sample/demos" "$work/demos"
fi
# vantrel reads the folders beside itself: start it through a link among them.
ln -sfn "$bin/vantrel" "$work/demos/vantrel"
export VANTREL_DEMO_LOG=$work/demo.log
# A file manager opener that only records what it was asked to open.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s"\n' "$work/opened.log" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH


(cd "$work/demos" && exec ./vantrel) &
pid=$!

win=$(wait_browser)
rm -f "$shots"/demobrowser-row*.png
shot_settled "$shots/demobrowser-row0.png"

# step KEY ROW: KEY changes what is shown; the shot becomes demobrowser-rowROW.png, and it
# must be the same picture as when the row was shown before, if it was.
step() {
    local key=$1 row=$2 shot=$shots/demobrowser-row$2.png diff earlier=
    [ -f "$shot" ] && earlier=$shot.earlier.png && mv "$shot" "$earlier"
    xdotool key "$key"
    # Shot again for a while: a loaded machine may paint late.
    for _ in $(seq 25); do
        sleep 0.2
        import -window root "$shot"
        diff=$(compare -metric AE "$previous" "$shot" null: 2>&1 || true)
        [ "${diff%% *}" = 0 ] && continue
        [ -z "$earlier" ] && break
        diff=$(compare -metric AE "$earlier" "$shot" null: 2>&1 || true)
        [ "${diff%% *}" = 0 ] && break
    done
    [ "${diff%% *}" = 0 ] || [ -z "$earlier" ] || fail "row $row does not show as it did before ($diff pixels differ)"
    diff=$(compare -metric AE "$previous" "$shot" null: 2>&1 || true)
    [ "${diff%% *}" != 0 ] || fail "$key did not change the shown demo (row $row)"
    previous=$shot
}

# Down to the last row, every step changing what is shown, Up to the first, then Down to the
# full demo: each row shows as it did before, the first one as at start.
rows=$(row_count "$work/demos")
[ "$rows" -ge 2 ] || fail "only $rows demo rows"
target=$(row_of "$work/demos" starfall)
previous=$shots/demobrowser-row0.png
for row in $(seq 1 $((rows - 1))); do step Down "$row"; done
for row in $(seq $((rows - 2)) -1 0); do step Up "$row"; done
for row in $(seq 1 "$target"); do step Down "$row"; done
cp "$previous" "$shots/demobrowser-selected.png"

xdotool key Return
for _ in $(seq 50); do
    [ -s "$VANTREL_DEMO_LOG" ] && break
    sleep 0.1
done
expected=$(printf 'install\t%s\t--target\tC:\\Games\\Star fall\t/quiet' "$work/demos/starfall")
grep -qxF "$expected" "$VANTREL_DEMO_LOG" || fail "install log: $(cat "$VANTREL_DEMO_LOG" 2>/dev/null)"

# Explore: two tabs from the list (Install, then Explore) and the space bar.
xdotool key Tab Tab space
for _ in $(seq 50); do
    [ -s "$work/opened.log" ] && break
    sleep 0.1
done
[ "$(cat "$work/opened.log" 2>/dev/null)" = "$work/demos/starfall" ] ||
    fail "xdg-open got: $(cat "$work/opened.log" 2>/dev/null)"

# Starting a demo leaves the browser open; Escape ends it.
kill -0 "$pid" || fail "the browser ended after Install"
escape_ends_browser
echo "ok"
