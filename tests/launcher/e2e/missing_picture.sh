#!/usr/bin/env bash
# A missing picture is reported in an error box and start-up goes on.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
cd "$E2E_TMP/cd"
rm images/fmain.bmp

"$BIN/grimvale" & APP_PID=$!
box=$(e2e_wait_window '^Grimvale$' 10) || e2e_fail "no error box"
geometry=$(xdotool getwindowgeometry "$box" | awk '/Geometry/ { print $2 }')
[ "$geometry" != "640x480" ] || e2e_fail "the main screen showed before the error box"
e2e_shot error-box
e2e_key "$box" Return
logo=$(e2e_wait_window '^fLogo$' 10) || e2e_fail "start-up stopped after the error"
e2e_key "$logo" space
# The main screen, not a box of the same name: the one 640x480 window, and no box beside it.
main=
for i in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name '^Grimvale$' 2>/dev/null); do
        [ "$(xdotool getwindowgeometry "$id" | awk '/Geometry/ { print $2 }')" != 640x480 ] || main=$id
    done
    [ -n "$main" ] && break
    sleep 0.1
done
[ -n "$main" ] || e2e_fail "no main screen after the error"
[ "$(xdotool search --onlyvisible --name '^Grimvale$' | wc -l)" = 1 ] || e2e_fail "a box beside the main screen"
kill "$APP_PID"; wait "$APP_PID" || true; APP_PID=
echo "1 passed, 0 failed"
