#!/usr/bin/env bash
# The real launcher on the CD's disc image (a cue sheet with a raw data track and two
# audio tracks), started from the home folder with --cd: the main menu, install a level
# with the CD's music, start Quake on it, uninstall it, all by mouse.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
rm -rf "$E2E_TMP/quake" # only the quake.exe install here
quake=$E2E_TMP/dosquake
ini=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini
export E2E_CD=$E2E_TMP/images/grimvale.cue
unset QT_QPA_PLATFORM # the launcher chooses one for itself, not for Quake
mkdir -p "$HOME"
cd "$HOME"

e2e_open_main_menu
main=$MAIN
[ "$(readlink /proc/$APP_PID/cwd)" = "$HOME" ] || e2e_fail "the launcher changed its folder"

# Display Levels; the first available level; the install arrow.
e2e_open_screen "$main" 279 411
e2e_click "$SCREEN" 60 104
e2e_click "$SCREEN" 165 141
for i in $(seq 100); do [ -f "$quake/Grimvale/music/track03.ogg" ] && break; sleep 0.1; done
[ -f "$quake/Grimvale/maps/gv6.bsp" ] || e2e_fail "Gatehouse not installed from the image"
for track in 02 03; do
    [ -s "$quake/Grimvale/music/track$track.ogg" ] || e2e_fail "no music track $track: $(find "$quake/Grimvale")"
done
cmp -s "$quake/Grimvale/maps/gv6.bsp" "$E2E_TMP/cd/levels/"*/gv6.bsp ||
    e2e_fail "the map differs from the CD's"
for i in $(seq 50); do grep -q 'LevelFileName=gv6' "$ini" 2>/dev/null && break; sleep 0.1; done
grep -q 'LevelFileName=gv6' "$ini" || e2e_fail "no record of the install"
grep -qF "CdFolder=$E2E_CD" "$ini" || e2e_fail "the image is not remembered: $(cat "$ini")"

# Back to the menu; Run Quake; run the installed level.
e2e_close_screen "$SCREEN" 418 418
e2e_open_screen "$main" 453 411
e2e_click "$SCREEN" 422 180
for i in $(seq 50); do [ -s "$quake/quake-runs.log" ] && break; sleep 0.1; done
grep -qx 'args: -game grimvale +map gv6' "$quake/quake-runs.log" || e2e_fail "quake args: $(cat "$quake/quake-runs.log")"
grep -qx 'qt: unset' "$quake/quake-runs.log" || e2e_fail "the launcher's Qt platform reached Quake: $(cat "$quake/quake-runs.log")"

# Back; Display Levels; uninstall all: the level and the music go.
e2e_close_screen "$SCREEN" 418 418
e2e_open_screen "$main" 279 411
e2e_click "$SCREEN" 165 261
for i in $(seq 50); do [ ! -e "$quake/Grimvale/music" ] && break; sleep 0.1; done
[ -z "$(find "$quake/Grimvale" -type f)" ] || e2e_fail "files left: $(find "$quake/Grimvale" -type f)"
[ ! -e "$quake/Grimvale/music" ] || e2e_fail "the music folder stayed"
kill "$APP_PID"; wait "$APP_PID" || true; APP_PID=
echo "1 passed, 0 failed"
