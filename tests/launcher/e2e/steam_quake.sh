#!/usr/bin/env bash
# The real launcher, driven by mouse, on a home as a Linux player has it: Quake from Steam
# (mixed-case Id1/PAK0.PAK, no quake.exe) and a native engine on the PATH. Install a
# level, run it, uninstall it; nothing inside the Steam library may change.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
steam=$HOME/.local/share/Steam
quake=$steam/steamapps/common/Quake
mkdir -p "$quake/Id1"
cp "$E2E_TMP/quake/id1/pak0.pak" "$quake/Id1/PAK0.PAK"
cp "$E2E_TMP/quake/id1/pak1.pak" "$quake/Id1/PAK1.PAK"
rm -rf "$E2E_TMP/quake" "$E2E_TMP/dosquake" # only Steam's Quake here
mkdir -p "$E2E_TMP/bin"
mv "$E2E_TMP/engine/quakespasm" "$E2E_TMP/bin/quakespasm"
export PATH=$E2E_TMP/bin:$PATH
log=$E2E_TMP/bin/engine-runs.log
base=$XDG_DATA_HOME/grimvale/quake
snapshot() { (cd "$steam" && find . -printf '%p %y %s %T@ %l\n' | sort); }
before=$(snapshot)
cd "$E2E_TMP/cd"
ini=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini

e2e_open_main_menu
main=$MAIN
sleep 0.3

# Display Levels; the first available level (Gatehouse); the install arrow.
e2e_open_screen "$main" 279 411
e2e_click "$SCREEN" 60 104
e2e_click "$SCREEN" 165 141
for i in $(seq 100); do [ -f "$base/grimvale/maps/gv6.bsp" ] && break; sleep 0.1; done
[ -f "$base/grimvale/maps/gv6.bsp" ] || e2e_fail "Gatehouse not in the launcher's base folder: $(find "$XDG_DATA_HOME" "$quake")"
[ "$(readlink "$base/id1/pak0.pak")" = "$quake/Id1/PAK0.PAK" ] || e2e_fail "no lower-case link to PAK0.PAK"
[ "$(readlink "$base/id1/pak1.pak")" = "$quake/Id1/PAK1.PAK" ] || e2e_fail "no lower-case link to PAK1.PAK"
sleep 0.3
grep -q 'LevelFileName=gv6' "$ini" || e2e_fail "no record of the install"
grep -qF "QuakeDir=$quake/" "$ini" || e2e_fail "Steam's Quake not remembered: $(cat "$ini")"

# Back to the menu; Run Quake: the status names the engine; run the installed level.
e2e_close_screen "$SCREEN" 418 418
e2e_open_screen "$main" 453 411
sleep 0.3
e2e_shot run
e2e_click "$SCREEN" 422 180
for i in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
grep -qxF "args: -basedir $base -game grimvale +map gv6" "$log" || e2e_fail "engine args: $(cat "$log" 2>&1)"
grep -qxF "cwd: $base" "$log" || e2e_fail "engine folder: $(cat "$log")"

# Back; Display Levels; uninstall all.
e2e_close_screen "$SCREEN" 418 418
e2e_open_screen "$main" 279 411
e2e_click "$SCREEN" 165 261
for i in $(seq 50); do [ ! -e "$base/grimvale/maps/gv6.bsp" ] && break; sleep 0.1; done
[ -z "$(find "$base/grimvale" -type f)" ] || e2e_fail "files left: $(find "$base/grimvale" -type f)"
sleep 0.3
! grep -q 'LevelFileName' "$ini" || e2e_fail "a level section stayed: $(cat "$ini")"
[ "$(snapshot)" = "$before" ] || e2e_fail "the Steam library changed: $(diff <(echo "$before") <(snapshot))"
kill "$APP_PID"; wait "$APP_PID" || true; APP_PID=
echo "1 passed, 0 failed"
