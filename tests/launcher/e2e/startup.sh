#!/usr/bin/env bash
# The real launcher on the sample CD: start-up, single instance, version record, exit.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
cd "$E2E_TMP/cd"

"$BIN/grimvale" & APP_PID=$!
logo=$(e2e_wait_window '^fLogo$' 10) || e2e_fail "no logo"
xdotool search --name '^fSplash$' >/dev/null || e2e_fail "no splash"
e2e_shot logo
e2e_key "$logo" a
e2e_wait_gone '^fLogo$' 5 || e2e_fail "a key did not close the logo"
main=$(e2e_wait_window '^Grimvale$' 10) || e2e_fail "no main menu"
e2e_wait_gone '^fSplash$' 5 || e2e_fail "the splash stayed"
e2e_shot_lit main

# A second copy ends at once, maps nothing, and leaves one main window. Every window mapped
# shows in the root's events, even one mapped for a moment; a mark set on the root after the
# copy has ended tells when every event before it has come.
xdotool mousemove 0 0 # no tooltip of the first copy's
xev -root -event substructure -event property >"$E2E_TMP/root-events" 2>&1 &
xev_pid=$!
# root_mark NAME: sets a property on the root and waits until xev has reported it.
root_mark() {
    local i
    for i in $(seq 50); do
        xprop -root -f "_E2E_$1" 8s -set "_E2E_$1" x
        grep -q "(_E2E_$1)" "$E2E_TMP/root-events" && return 0
        sleep 0.1
    done
    return 1
}
root_mark BEFORE || e2e_fail "xev reports no events of the root"
start=$(date +%s%N)
timeout 5 "$BIN/grimvale"; rc=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
root_mark AFTER || e2e_fail "xev reports no events of the root"
kill "$xev_pid"
! grep -q '^MapNotify' "$E2E_TMP/root-events" || e2e_fail "the second copy mapped a window: $(grep -A1 '^MapNotify' "$E2E_TMP/root-events")"
[ "$rc" = 0 ] || e2e_fail "second copy exit code $rc"
[ "$elapsed" -lt 2000 ] || e2e_fail "second copy took ${elapsed} ms"
[ "$(xdotool search --onlyvisible --name '^Grimvale$' | wc -l)" = 1 ] || e2e_fail "a second main window"

grep -qx 'Version=Demo 1.0' "$XDG_CONFIG_HOME/Corvantis/Grimvale.ini" || e2e_fail "no version record"

# Exit: the closing screen, then a click ends the program with code 0.
e2e_click "$main" 578 434
closing=$(e2e_wait_window '^fClose$' 5) || e2e_fail "no closing screen"
e2e_shot closing
e2e_click "$closing" 320 240
for i in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
wait "$APP_PID"; rc=$?; APP_PID=
[ "$rc" = 0 ] || e2e_fail "exit code $rc"
echo "1 passed, 0 failed"
