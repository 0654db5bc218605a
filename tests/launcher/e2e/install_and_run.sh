#!/usr/bin/env bash
# The real launcher on the sample CD, driven by mouse and keys: install two levels,
# start Quake on one, uninstall them all. The Quake folder's path holds blanks and
# non-ASCII letters.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
quake="$E2E_TMP/My Games é/Quake 1"
mkdir -p "$(dirname "$quake")"
rm -rf "$E2E_TMP/quake" # only the quake.exe install here
mv "$E2E_TMP/dosquake" "$quake"
cd "$E2E_TMP/cd"
ini=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini

e2e_open_main_menu
main=$MAIN
sleep 0.3

# Display Levels; select the first two available levels; the install arrow.
e2e_open_screen "$main" 279 411
e2e_click "$SCREEN" 60 104
xdotool key shift+Down
sleep 0.3
e2e_click "$SCREEN" 165 141
for i in $(seq 100); do
    [ -f "$quake/Grimvale/maps/gv6.bsp" ] && [ -f "$quake/Grimvale/maps/gv1.bsp" ] && break
    sleep 0.1
done
[ -f "$quake/Grimvale/maps/gv6.bsp" ] || e2e_fail "Gatehouse not installed"
[ -f "$quake/Grimvale/maps/gv1.bsp" ] || e2e_fail "Harrow Mill not installed"
[ -d "$quake/grimvale/maps" ] || e2e_fail "the game folder is not reachable as grimvale"
[ ! -e "$quake/Grimvale/maps/gv2.bsp" ] || e2e_fail "a third level was installed"
sleep 0.5
e2e_shot install
grep -q 'LevelFileName=gv6' "$ini" || e2e_fail "no record of the install"

# Back to the menu; Run Quake; run the first installed level.
e2e_close_screen "$SCREEN" 418 418
e2e_open_screen "$main" 453 411
sleep 0.3
e2e_shot run
e2e_click "$SCREEN" 422 180
for i in $(seq 50); do [ -s "$quake/quake-runs.log" ] && break; sleep 0.1; done
grep -qx 'args: -game grimvale +map gv6' "$quake/quake-runs.log" || e2e_fail "quake args: $(cat "$quake/quake-runs.log")"
grep -qxF "cwd: $quake" "$quake/quake-runs.log" || e2e_fail "quake folder: $(cat "$quake/quake-runs.log")"
[ "$(readlink /proc/$APP_PID/cwd)" = "$E2E_TMP/cd" ] || e2e_fail "the launcher's folder changed"

# Back; Display Levels; uninstall all.
e2e_close_screen "$SCREEN" 418 418
e2e_open_screen "$main" 279 411
e2e_click "$SCREEN" 165 261
for i in $(seq 50); do [ ! -e "$quake/Grimvale/maps/gv6.bsp" ] && break; sleep 0.1; done
[ -z "$(find "$quake/Grimvale/maps" -type f)" ] || e2e_fail "files left: $(find "$quake/Grimvale/maps" -type f)"
sleep 0.3
! grep -q 'LevelFileName' "$ini" || e2e_fail "a level section stayed: $(cat "$ini")"
grep -q '^QuakeDir=' "$ini" || e2e_fail "no QuakeDir"
e2e_shot uninstalled
kill "$APP_PID"; wait "$APP_PID" || true; APP_PID=
echo "1 passed, 0 failed"
