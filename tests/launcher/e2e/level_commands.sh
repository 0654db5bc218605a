#!/usr/bin/env bash
# The level commands on the sample CD without a display: list, install, list, play with
# the stand-in engine chosen by --engine, uninstall one level that shares a file with
# another, then every level; exit statuses, the store and the game folder checked.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
unset DISPLAY WAYLAND_DISPLAY
quake=$E2E_TMP/quake
engine=$E2E_TMP/engine/quakespasm
store=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini
cd "$E2E_TMP/cd"

# run EXPECTED_STATUS ARGS...: the launcher's output in $OUT and $ERR.
run() {
    local expected=$1 rc=0
    shift
    "$BIN/grimvale" --quake "$quake" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || rc=$?
    OUT=$(cat "$E2E_TMP/out") ERR=$(cat "$E2E_TMP/err")
    [ "$rc" = "$expected" ] || e2e_fail "grimvale $*: status $rc, not $expected; $ERR"
}

run 2 --engine "$E2E_TMP/no-engine" --list
[[ $ERR == *"no Quake engine"* ]] || e2e_fail "a missing engine: $ERR"
# The engine is remembered for every later command (and the window).
run 0 --engine "$engine" --list
[ "$(printf '%s\n' "$OUT" | grep -c $'\tavailable\t')" = 6 ] || e2e_fail "first list: $OUT"
grep -qxF "Engine=$engine" "$store" || e2e_fail "the engine was not remembered: $(cat "$store")"
printf '%s\n' "$OUT" | grep -qx $'Low Cray, the Chapel\tavailable\tgv3' || e2e_fail "first list: $OUT"

# A maps folder of the player's own is there before any install.
maps=$quake/Grimvale/maps
mkdir -p "$maps"
# Exact titles, and one typed in another letter case.
run 0 --install "Harrow Mill" "low cray, THE chapel"
[ -f "$maps/gv1.bsp" ] && [ -f "$maps/gv3.bsp" ] || e2e_fail "maps not copied"
[ -f "$maps/readme.txt" ] && [ -f "$maps/textures/chapel.wad" ] || e2e_fail "not copied: $(ls -R "$maps")"
grep -qx '\[Low Cray, the Chapel\]' "$store" || e2e_fail "no record of Low Cray: $(cat "$store")"
grep -qx 'LevelFileName=gv1' "$store" || e2e_fail "no record of Harrow Mill: $(cat "$store")"
run 0 --list
printf '%s\n' "$OUT" | grep -qx $'Harrow Mill\tinstalled\tgv1' || e2e_fail "second list: $OUT"
printf '%s\n' "$OUT" | grep -qx $'Low Cray, the Chapel\tinstalled\tgv3' || e2e_fail "second list: $OUT"
[ "$(printf '%s\n' "$OUT" | grep -c $'\tavailable\t')" = 4 ] || e2e_fail "second list: $OUT"

run 0 --play "Harrow Mill"
log=$E2E_TMP/engine/engine-runs.log
for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
grep -qxF "args: -basedir $quake -game grimvale +map gv1" "$log" || e2e_fail "engine: $(cat "$log" 2>&1)"
grep -qxF "cwd: $quake" "$log" || e2e_fail "engine folder: $(cat "$log")"

# This start's skill: +skill before +map; Normal gives the line of old.
rm -f "$log"
run 0 --play "Harrow Mill" --skill NIGHTMARE
for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
grep -qxF "args: -basedir $quake -game grimvale +skill 3 +map gv1" "$log" || e2e_fail "skill: $(cat "$log" 2>&1)"
run 2 --play "Harrow Mill" --skill 4
[ "$ERR" = "grimvale: --skill 4: not a skill (easy, normal, hard, nightmare, or 0 to 3)" ] || e2e_fail "bad skill: $ERR"
run 2 --list --continue
[ "$ERR" = "grimvale: --continue goes with --play (try 'grimvale --help')" ] || e2e_fail "--continue without --play: $ERR"
rm -f "$log"
run 1 --play "Harrow Mill" --continue
[[ $ERR == "grimvale: no saved game of Harrow Mill in "*"(start it without --continue)" ]] || e2e_fail "no save: $ERR"
[ ! -e "$log" ] || e2e_fail "started without a save: $(cat "$log")"
# With saves of the level's map where this engine keeps them, the newest one is loaded.
. "$2/tests/support/quake_save.sh"
write_quake_save "$quake/grimvale/s1.sav" gv1 2 "Harrow Mill"
write_quake_save "$quake/grimvale/s4.sav" gv1 0 "Harrow Mill"
write_quake_save "$quake/grimvale/s5.sav" e1m1 0 "The Slipgate Complex"
touch -d '1 hour ago' "$quake/grimvale/s1.sav"
touch -d '2 hours ago' "$quake/grimvale/s5.sav"
run 0 --play "Harrow Mill" --continue --skill hard
for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
grep -qxF "args: -basedir $quake -game grimvale +load s4" "$log" || e2e_fail "continue: $(cat "$log" 2>&1)"
rm -f "$quake"/grimvale/s*.sav

# Failures: a message and status 1; a wrong command line: one line and status 2.
run 1 --play Workings
[ -n "$ERR" ] || e2e_fail "no message for a level not installed"
run 1 --install "Harow Mill"
[[ $ERR == *"Harrow Mill"* ]] || e2e_fail "no near title named: $ERR"
run 2 --install
[ "$(printf '%s\n' "$ERR" | wc -l)" = 1 ] && [[ $ERR == grimvale:* ]] || e2e_fail "usage mistake: $ERR"
run 2 --list --install Workings
# A folder named with --cd is the CD or refused, never swapped for the current one.
mkdir -p "$E2E_TMP/not-the-cd"
for folder in "$E2E_TMP/no/such/folder" "$E2E_TMP/cd/levels.csv" "$E2E_TMP/not-the-cd"; do
    run 1 --cd "$folder" --list
    [ "$(printf '%s\n' "$ERR" | wc -l)" = 1 ] && [[ $ERR == "grimvale: --cd $folder: "* ]] && [ -z "$OUT" ] ||
        e2e_fail "--cd $folder: $ERR"
done
# Without a level command, and no display to ask on: the same line, and 1.
run 1 --cd "$E2E_TMP/not-the-cd"
[ "$ERR" = "grimvale: --cd $E2E_TMP/not-the-cd: no levels.csv in it (it is not the Grimvale CD)" ] ||
    e2e_fail "--cd without a display: $ERR"

# Both levels copied a readme.txt: it stays for the one still installed.
run 0 --uninstall "Harrow Mill"
[ ! -e "$maps/gv1.bsp" ] && [ -f "$maps/gv3.bsp" ] || e2e_fail "after one uninstall: $(ls -R "$maps")"
[ "$(cat "$maps/readme.txt" 2>&1)" = $'Grimvale level gv3\r' ] || e2e_fail "the shared readme: $(ls -R "$maps")"
# The last level takes it, and the folders the installs made, not the player's maps folder.
run 0 --uninstall-all
[ -d "$maps" ] || e2e_fail "the maps folder that was there before went"
[ -z "$(ls -A "$maps")" ] || e2e_fail "left behind: $(ls -AR "$maps")"
! grep -q 'LevelFileName=' "$store" || e2e_fail "records left: $(cat "$store")"
run 0 --list
[ "$(printf '%s\n' "$OUT" | grep -c $'\tavailable\t')" = 6 ] || e2e_fail "last list: $OUT"
echo "1 passed, 0 failed"
