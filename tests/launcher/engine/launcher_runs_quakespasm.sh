#!/usr/bin/env bash
# Debian's quakespasm started by the launcher itself on a level it installed: first
# `grimvale --install` and `--play` on a writable Quake folder (the level goes into it), also
# with the engine found where Debian puts it (`--continue` loads a save from its user folder),
# then the Run button of the run screen, under Xvfb, on a read-only copy (the level goes
# to the launcher's base folder). The chosen engine is a wrapper that runs the real one as
# a dedicated server which spawns the map and quits, keeping a copy of its output (the
# launcher lets the engine's output go after its first seconds). Private mount, network
# and process namespaces: the engine's home is the test's, its port its own, and nothing
# it started outlives the test.
# Usage: launcher_runs_quakespasm.sh BIN SOURCE
set -euo pipefail
real_engine=/usr/games/quakespasm
for tool in "$real_engine" fteqcc unshare stdbuf ip xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (make test installs it)" >&2; exit 1; }
done

if [ "${1:-}" != --inside ]; then
    if [ "$(id -u)" = 0 ]; then ns=(unshare -mnp); else ns=(unshare -rmnp); fi
    exec "${ns[@]}" --fork --mount-proc bash "$0" --inside "$@"
fi
shift
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
source=$(cd "$2" && pwd)
ip link set lo up

readonly_quake=$E2E_TMP/readonly/quake
# stop_engines: ends whatever a wrapper started and is still there, and lets the read-only
# copy be removed.
stop_engines() {
    local pid
    [ ! -f "$E2E_TMP/engine.pids" ] || for pid in $(cat "$E2E_TMP/engine.pids"); do kill "$pid" 2>/dev/null || true; done
    ! mountpoint -q "$readonly_quake" || umount "$readonly_quake" || true
}
trap 'stop_engines; e2e_cleanup' EXIT

(cd "$E2E_TMP" && fteqcc -src "$source/tests/launcher/engine" >"$E2E_TMP/fteqcc.log" 2>&1) ||
    e2e_fail "fteqcc: $(cat "$E2E_TMP/fteqcc.log")"
[ -s "$E2E_TMP/progs.dat" ] || e2e_fail "no progs.dat: $(cat "$E2E_TMP/fteqcc.log")"

# Debian's build takes its user folder from the password database, not from $HOME.
passwd_home=$(getent passwd "$(id -u)" | cut -d: -f6)
mount --bind "$HOME" "$passwd_home"

. "$2/tests/support/quake_pak.sh"
. "$2/tests/support/quake_save.sh"
# progs.dat in a pak: the launcher's base folder links pak files only.
quake=$E2E_TMP/quake
pak_holding "$quake/id1/pak2.pak" progs.dat "$E2E_TMP/progs.dat"

# The wrapper's name says quakespasm, so the launcher starts it as one; it is not in
# /usr/games, so the launcher does not take it for Debian's (no ~/.quakespasm). It runs a
# copy of Debian's build, so that it can also stand in /usr/games for it (step 1d). The
# engine prints its skill once the map is up.
debian_build=$E2E_TMP/debian-build/quakespasm
mkdir -p "$(dirname "$debian_build")"
cp "$real_engine" "$debian_build"
export GRIMVALE_ENGINE=$E2E_TMP/real-engine/quakespasm
wrapper=$GRIMVALE_ENGINE
mkdir -p "$(dirname "$wrapper")"
cat >"$wrapper" <<WRAP
#!/bin/bash
printf 'args: %s\\ncwd: %s\\n' "\$*" "\$(pwd)" >> "$E2E_TMP/engine-args.log"
exec > >(tee -a --output-error=warn-nopipe "$E2E_TMP/engine.log") 2>&1
echo "\$! \$\$" >> "$E2E_TMP/engine.pids"
exec stdbuf -oL "$debian_build" -dedicated 1 +developer 1 -ip 127.0.0.1 "\$@" +skill +path +quit
WRAP
chmod +x "$wrapper"

# engine_ran NAME: the engine was started once and quit by itself; its output shown.
engine_ran() {
    local name=$1 pid i
    for i in $(seq 100); do [ -s "$E2E_TMP/engine.pids" ] && break; sleep 0.1; done
    [ -s "$E2E_TMP/engine.pids" ] || e2e_fail "$name: the engine was not started"
    for pid in $(cat "$E2E_TMP/engine.pids"); do
        for i in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        ! kill -0 "$pid" 2>/dev/null || e2e_fail "$name: the engine did not quit: $(cat "$E2E_TMP/engine.log")"
    done
    echo "== $name"; cat "$E2E_TMP/engine-args.log" "$E2E_TMP/engine.log"
    [ "$(grep -c '^args:' "$E2E_TMP/engine-args.log")" = 1 ] || e2e_fail "$name: not one start"
}

# expect_spawned NAME BASE GAME_FOLDER [SKILL]: the engine, started once on BASE, spawned gv1
# from GAME_FOLDER at SKILL (1, Normal, when not given: no +skill on the line) and quit by itself.
expect_spawned() {
    local name=$1 base=$2 game=$3 skill=${4:-1} words="+map gv1"
    [ "$skill" = 1 ] || words="+skill $skill +map gv1"
    engine_ran "$name"
    grep -qxF "args: -basedir $base -game grimvale $words" "$E2E_TMP/engine-args.log" || e2e_fail "$name: arguments"
    grep -qxF "spawned at skill $skill" "$E2E_TMP/engine.log" || e2e_fail "$name: not spawned at skill $skill"
    grep -qxF "cwd: $base" "$E2E_TMP/engine-args.log" || e2e_fail "$name: working folder"
    ! grep -q "Couldn't spawn" "$E2E_TMP/engine.log" || e2e_fail "$name: the engine did not find the map"
    grep -qxF "level loaded: gv1 (Grimvale level gv1)" "$E2E_TMP/engine.log" || e2e_fail "$name: level not loaded"
    grep -qxF "Server spawned." "$E2E_TMP/engine.log" || e2e_fail "$name: server not spawned"
    grep -qxF "$game" "$E2E_TMP/engine.log" || e2e_fail "$name: $game not in the engine's search path"
    [ -f "$game/maps/gv1.bsp" ] || e2e_fail "$name: the level is not in $game"
    rm -f "$E2E_TMP/engine.pids" "$E2E_TMP/engine-args.log" "$E2E_TMP/engine.log"
}

# grimvale ARGS...: a level command that must succeed.
grimvale() { "$BIN/grimvale" "$@" 2>"$E2E_TMP/err" || e2e_fail "grimvale $*: $(cat "$E2E_TMP/err")"; }
cd "$E2E_TMP/cd"

# 1. The command line, a writable Quake folder.
grimvale --quake "$quake" --install "Harrow Mill"
grimvale --quake "$quake" --play "Harrow Mill"
expect_spawned "--play" "$quake" "$quake/grimvale"
grimvale --quake "$quake" --play "Harrow Mill" --skill 3
expect_spawned "--play --skill 3" "$quake" "$quake/grimvale" 3
grimvale --uninstall "Harrow Mill"
[ -z "$(find "$quake" -name gv1.bsp)" ] || e2e_fail "the uninstall left the level"

# 1b. The same from the CD's disc image, started away from it: the map and the CD's music.
image=$E2E_TMP/images/grimvale.cue
(cd "$HOME" && grimvale --cd "$image" --quake "$quake" --install "Harrow Mill")
[ -s "$quake/Grimvale/music/track02.ogg" ] && [ -s "$quake/Grimvale/music/track03.ogg" ] ||
    e2e_fail "no music from the image: $(find "$quake/Grimvale")"
(cd "$HOME" && grimvale --cd "$image" --quake "$quake" --play "Harrow Mill")
expect_spawned "--play from the image" "$quake" "$quake/grimvale"
(cd "$HOME" && grimvale --cd "$image" --uninstall "Harrow Mill")
[ ! -e "$quake/Grimvale/music" ] && [ -z "$(find "$quake" -name gv1.bsp)" ] ||
    e2e_fail "the uninstall left: $(find "$quake/Grimvale")"

# 1c. A Quake folder whose path holds '+quit', which the engine would run as a command: it
# gets the launcher's base, and the level loads.
plus_quake="$E2E_TMP/Quake +quit"
mkdir -p "$plus_quake"
cp -r "$quake/id1" "$plus_quake/"
grimvale --quake "$plus_quake" --install "Harrow Mill"
grimvale --quake "$plus_quake" --play "Harrow Mill"
expect_spawned "a Quake path holding +quit" "$XDG_DATA_HOME/grimvale/quake" "$XDG_DATA_HOME/grimvale/quake/grimvale"
grimvale --quake "$plus_quake" --uninstall "Harrow Mill"

# 1d. Debian's quakespasm where a Debian user has it, found in /usr/games (the wrapper stands
# there in this namespace): a map name edited into the store never reaches it; --continue
# loads the level's newest save from its user folder, the only one its load opens.
mount --bind "$wrapper" "$real_engine"
unset GRIMVALE_ENGINE
grimvale --quake "$quake" --install "Harrow Mill"
store=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini
sed -i 's/^LevelFileName=gv1$/LevelFileName=gv1;echo INJECTED;quit/' "$store"
grep -qxF 'LevelFileName=gv1;echo INJECTED;quit' "$store" || e2e_fail "the store was not edited: $(cat "$store")"
status=0
"$BIN/grimvale" --quake "$quake" --play "Harrow Mill" 2>"$E2E_TMP/err" || status=$?
[ "$status" = 1 ] || e2e_fail "a crafted map name: status $status, not 1: $(cat "$E2E_TMP/err")"
grep -qF "is not one Quake can be given" "$E2E_TMP/err" || e2e_fail "a crafted map name: $(cat "$E2E_TMP/err")"
[ ! -e "$E2E_TMP/engine-args.log" ] || e2e_fail "a crafted map name: the engine was started: $(cat "$E2E_TMP/engine-args.log")"
sed -i 's/^LevelFileName=gv1;echo INJECTED;quit$/LevelFileName=gv1/' "$store"
grimvale --quake "$quake" --play "Harrow Mill"
expect_spawned "Debian's, --play" "$quake" "$quake/grimvale"
user_saves=$HOME/.quakespasm/grimvale
write_quake_save "$user_saves/s2.sav" gv1 1 "Harrow Mill"
write_quake_save "$user_saves/s7.sav" gv1 3 "Harrow Mill"
write_quake_save "$user_saves/s9.sav" start 2 "Introduction"
write_quake_save "$quake/grimvale/s8.sav" gv1 2 "Harrow Mill"
# s7 is the level's newest save the engine can open: s9 is another map's, s8 newer but
# beside the level, where this build's load does not look.
touch -d '3 hours ago' "$user_saves/s2.sav"
touch -d '2 hours ago' "$user_saves/s7.sav"
touch -d '1 hour ago' "$user_saves/s9.sav"
grimvale --quake "$quake" --play "Harrow Mill" --continue
engine_ran "Debian's, --continue"
grep -qxF "args: -basedir $quake -game grimvale +load s7" "$E2E_TMP/engine-args.log" || e2e_fail "--continue: arguments"
# The engine names its user folder from the password database: the same folder as $HOME's.
grep -qxF "Loading game from $passwd_home/.quakespasm/grimvale/s7.sav..." "$E2E_TMP/engine.log" ||
    e2e_fail "--continue: s7 not opened"
grep -qxF "level loaded: gv1 (Grimvale level gv1)" "$E2E_TMP/engine.log" || e2e_fail "--continue: level not loaded"
grep -qxF "spawned at skill 3" "$E2E_TMP/engine.log" || e2e_fail "--continue: not spawned at the save's skill"
grep -qxF '"skill" is "3"' "$E2E_TMP/engine.log" || e2e_fail "--continue: the save's skill was not taken"
! grep -qE "couldn't open|Couldn't load map|Savegame is version|Host_Error" "$E2E_TMP/engine.log" ||
    e2e_fail "--continue: the engine refused the save"
rm -f "$E2E_TMP/engine.pids" "$E2E_TMP/engine-args.log" "$E2E_TMP/engine.log" "$quake/grimvale/s8.sav"
grimvale --quake "$quake" --uninstall "Harrow Mill"
umount "$real_engine"
export GRIMVALE_ENGINE=$wrapper

# 2. The run screen's Run, a read-only Quake folder found afresh.
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$readonly_quake"
cp -r "$quake/id1" "$readonly_quake/"
mount --bind "$readonly_quake" "$readonly_quake"
mount -o remount,bind,ro "$readonly_quake"
export GRIMVALE_QUAKE_ROOTS=$E2E_TMP/readonly
grimvale --install "Harrow Mill"
base=$XDG_DATA_HOME/grimvale/quake
e2e_open_main_menu
e2e_open_screen "$MAIN" 453 411
e2e_wait_text "$SCREEN" 344 320 201 17 'Ready.*quakespasm'
e2e_click "$SCREEN" 422 180
expect_spawned "Run" "$base" "$base/grimvale"
kill "$APP_PID"; wait "$APP_PID" || true; APP_PID=
echo "5 passed, 0 failed"
