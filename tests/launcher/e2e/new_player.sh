#!/usr/bin/env bash
# A new player's first evening, driven by mouse: the CD on a medium, the launcher started
# from $HOME, Steam's Quake updated to the re-release alone (the original's Id1 gone), a
# native engine on the PATH. Two levels that share a file are installed and one of them
# uninstalled; the engine then fails at once and the run screen says why. With the
# original's Id1 back, the next start plays on it. Nothing inside the Steam library changes.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
export USER=tester
steam=$HOME/.local/share/Steam
quake=$steam/steamapps/common/Quake
disc=$E2E_TMP/media/$USER/GRIMVALE
store=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini
base=$XDG_DATA_HOME/grimvale/quake # where the levels go for an engine that cannot read Steam's folder as is
maps=$base/grimvale/maps
mkdir -p "$HOME" "$E2E_TMP/media/$USER" "$E2E_TMP/bin" "$E2E_TMP/original"
mv "$E2E_TMP/cd" "$disc"
export GRIMVALE_MEDIA_ROOTS=$E2E_TMP/media/$USER
mv "$E2E_TMP/quake/id1/pak0.pak" "$E2E_TMP/quake/id1/pak1.pak" "$E2E_TMP/original/"
rm -rf "$E2E_TMP/quake" "$E2E_TMP/dosquake" # only Steam's Quake here
e2e_pak "$quake/rerelease/id1/pak0.pak" gfx.wad maps/start.bsp maps/e1m1.bsp maps/e2m1.bsp maps/e4m8.bsp
engine=$E2E_TMP/bin/quakespasm
mv "$E2E_TMP/engine/quakespasm" "$engine"
export PATH=$E2E_TMP/bin:$PATH
snapshot() { (cd "$steam" && find . -printf '%p %y %s %T@ %l\n' | sort); }
before=$(snapshot)
cd "$HOME"

# Display Levels: the first available level twice (Gatehouse, then Harrow Mill), each with the
# install arrow. Every sample level holds a readme.txt.
e2e_open_main_menu
main=$MAIN
e2e_open_screen "$main" 279 411
for map in gv6 gv1; do
    e2e_click "$SCREEN" 60 104
    e2e_click "$SCREEN" 165 141
    for i in $(seq 100); do [ -f "$maps/$map.bsp" ] && break; sleep 0.1; done
    [ -f "$maps/$map.bsp" ] || e2e_fail "$map not installed: $(find "$XDG_DATA_HOME" 2>&1)"
done
[ "$(readlink "$base/id1/pak0.pak")" = "$quake/rerelease/id1/pak0.pak" ] || e2e_fail "not the re-release's pak0"
grep -qxF "QuakeDir=$quake/rerelease/" "$store" || e2e_fail "the re-release not remembered: $(cat "$store")"
grep -qxF "CdFolder=$disc" "$store" || e2e_fail "the CD on the medium not remembered: $(cat "$store")"

# The first installed level (Gatehouse) and the uninstall arrow: Harrow Mill keeps its readme.
e2e_click "$SCREEN" 210 104
e2e_click "$SCREEN" 165 221
for i in $(seq 100); do [ ! -e "$maps/gv6.bsp" ] && break; sleep 0.1; done
[ ! -e "$maps/gv6.bsp" ] || e2e_fail "Gatehouse still there: $(ls -R "$maps")"
[ -f "$maps/gv1.bsp" ] || e2e_fail "Harrow Mill's map went too: $(ls -R "$maps")"
[ "$(cat "$maps/readme.txt" 2>&1)" = $'Grimvale level gv1\r' ] ||
    e2e_fail "Harrow Mill's readme: $(ls -R "$maps" 2>&1)"

# Run Quake names the engine; the engine then fails at once, and its error is on the status line.
e2e_close_screen "$SCREEN" 418 418
e2e_open_screen "$main" 453 411
e2e_wait_text "$SCREEN" 344 320 201 17 'Ready.*quakespasm'
cp "$engine" "$E2E_TMP/good-engine"
cat >>"$engine" <<'SCRIPT'
echo "Couldn't load gfx/colormap.lmp" >&2
exit 1
SCRIPT
e2e_click "$SCREEN" 422 180
e2e_wait_text "$SCREEN" 344 320 201 17 "Couldn.t load gfx"
grep -q 'args: -basedir .* +map gv1$' "$E2E_TMP/bin/engine-runs.log" || e2e_fail "engine: $(cat "$E2E_TMP/bin/engine-runs.log")"
kill "$APP_PID"; wait "$APP_PID" || true; APP_PID=
[ "$(snapshot)" = "$before" ] || e2e_fail "the Steam library changed: $(diff <(echo "$before") <(snapshot))"

# The original's Id1 back beside the re-release, and an engine that gets going: the next
# start runs the level on the original's paks.
mkdir -p "$quake/Id1"
cp "$E2E_TMP/original/pak0.pak" "$quake/Id1/PAK0.PAK"
cp "$E2E_TMP/original/pak1.pak" "$quake/Id1/PAK1.PAK"
cp "$E2E_TMP/good-engine" "$engine"
before=$(snapshot)
runs=$(grep -c '^args:' "$E2E_TMP/bin/engine-runs.log")
e2e_open_main_menu
e2e_open_screen "$MAIN" 453 411
e2e_click "$SCREEN" 422 180
for i in $(seq 100); do [ "$(grep -c '^args:' "$E2E_TMP/bin/engine-runs.log")" -gt "$runs" ] && break; sleep 0.1; done
[ "$(tail -n2 "$E2E_TMP/bin/engine-runs.log" | head -n1)" = "args: -basedir $base -game grimvale +map gv1" ] ||
    e2e_fail "engine: $(cat "$E2E_TMP/bin/engine-runs.log")"
[ "$(readlink "$base/id1/pak0.pak")" = "$quake/Id1/PAK0.PAK" ] || e2e_fail "not the original's PAK0.PAK"
grep -qxF "QuakeDir=$quake/" "$store" || e2e_fail "the original's Id1 not remembered: $(cat "$store")"
kill "$APP_PID"; wait "$APP_PID" || true; APP_PID=
[ "$(snapshot)" = "$before" ] || e2e_fail "the Steam library changed: $(diff <(echo "$before") <(snapshot))"
echo "1 passed, 0 failed"
