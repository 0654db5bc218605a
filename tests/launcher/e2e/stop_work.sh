#!/usr/bin/env bash
# The real launcher under openbox: an install that first walks a large tree for Quake is
# stopped by Escape, then again by the window manager's close (Alt+F4). Each time nothing
# is installed and no Quake folder is remembered; after the close the screen is gone and
# the main menu stays.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
cd "$E2E_TMP/cd"
ini=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini

# 90,000 folders to walk; the only Quake is in the folder walked last. On a memory file
# system when there is one: removing them from a busy disk can take minutes.
roots=$(mktemp -d "$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "$E2E_TMP")/grimvale-e2e-roots.XXXXXX")
trap 'rm -rf "$roots"; e2e_cleanup' EXIT
(cd "$roots" && mkdir -p {1..9}/{0..9}/{0..9}/{0..9}/{0..9})
mv "$E2E_TMP/quake" "$roots/0quake"
rm -rf "$E2E_TMP/dosquake"
export GRIMVALE_QUAKE_ROOTS=$roots

# nothing_done WHEN: no level installed, no level recorded, no Quake folder remembered.
nothing_done() {
    [ ! -e "$roots/0quake/Grimvale" ] || e2e_fail "$1: a game folder was made"
    [ ! -f "$ini" ] || ! grep -q 'LevelFileName\|^File1=' "$ini" || e2e_fail "$1: a level was recorded: $(cat "$ini")"
    [ ! -f "$ini" ] || ! grep -q '^QuakeDir=.' "$ini" || e2e_fail "$1: a Quake folder was remembered: $(cat "$ini")"
}

e2e_window_manager
e2e_open_main_menu
main=$MAIN

# Display Levels; the first available level; the install arrow; Escape during the walk.
e2e_open_screen "$main" 279 411
e2e_click "$SCREEN" 60 104
e2e_click "$SCREEN" 165 141
e2e_wait_text "$SCREEN" 88 336 201 17 'Searching' 20
xdotool key Escape
e2e_wait_text "$SCREEN" 88 336 201 17 'Stopped' 20
xwininfo -id "$SCREEN" | grep -q IsViewable || e2e_fail "Escape closed the screen"
nothing_done Escape

# Again, and the window manager's close during the walk: the walk stops, then the screen closes.
e2e_click "$SCREEN" 165 141
e2e_wait_text "$SCREEN" 88 336 201 17 'Searching' 20
xdotool key alt+F4
for _ in $(seq 200); do
    xwininfo -id "$SCREEN" 2>/dev/null | grep -q IsViewable || break
    sleep 0.1
done
! xwininfo -id "$SCREEN" 2>/dev/null | grep -q IsViewable || e2e_fail "the close did not close the screen"
kill -0 "$APP_PID" || e2e_fail "the launcher ended"
xwininfo -id "$main" | grep -q IsViewable || e2e_fail "the main menu went with the screen"
nothing_done close
kill "$APP_PID"; wait "$APP_PID" || true; APP_PID=
echo "1 passed, 0 failed"
