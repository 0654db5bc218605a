#!/usr/bin/env bash
# Debian's quakespasm, started by the launcher's own code, loads a level the launcher
# installed: a dedicated server on the sample Quake (data made here: our own progs.dat,
# tiny BSPs), in a private network namespace with loopback only. Three Quake folders:
# writable (the level goes into it), read-only (the engine's user folder), read-only with
# mixed-case names (the launcher's base folder of lower-case links); and first one without
# progs.dat, where the engine fails at once and the launcher shows its error line.
# Usage: real_quakespasm.sh BIN SOURCE
set -euo pipefail
engine=/usr/games/quakespasm
for tool in "$engine" fteqcc unshare stdbuf ip; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (make test installs it)" >&2; exit 1; }
done

# Inside the namespaces: the rest of this script, run again.
if [ "${1:-}" != --inside ]; then
    bin=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
    work=$(mktemp -d /tmp/grimvale-engine.XXXXXX)
    trap 'rm -rf "$work"' EXIT
    if [ "$(id -u)" = 0 ]; then ns=(unshare -mn); else ns=(unshare -rmn); fi
    "${ns[@]}" bash "$0" --inside "$bin" "$source" "$work"
    exit
fi
shift
bin=$1 source=$2 work=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
ip link set lo up

"$bin/makecd" "$work/sample" >/dev/null 2>&1 || fail "makecd failed"
(cd "$work" && fteqcc -src "$source/tests/launcher/engine" >"$work/fteqcc.log" 2>&1) || fail "fteqcc: $(cat "$work/fteqcc.log")"
[ -s "$work/progs.dat" ] || fail "no progs.dat: $(cat "$work/fteqcc.log")"

# Debian's build takes its user folder from the password database, not from $HOME.
home=$(getent passwd "$(id -u)" | cut -d: -f6)
mkdir -p "$work/home"
mount --bind "$work/home" "$home"
export HOME=$home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data PATH=/usr/bin:/bin

# The engine keeps its path (the launcher knows Debian's build by it) but runs as a
# dedicated server whose output is kept (or left to the launcher, which watches it, with
# ENGINE_OUTPUT_TO_LAUNCHER set); the launcher's arguments are logged as given.
cp "$engine" "$work/quakespasm.real"
cat >"$work/quakespasm" <<WRAP
#!/bin/sh
printf 'args:' >> "$work/args.log"
for a in "\$@"; do printf ' %s' "\$a" >> "$work/args.log"; done
printf '\\ncwd: %s\\n' "\$(pwd)" >> "$work/args.log"
[ -z "\${ENGINE_OUTPUT_TO_LAUNCHER:-}" ] || exec "$work/quakespasm.real" -dedicated 1 -ip 127.0.0.1 "\$@" +quit
exec stdbuf -oL "$work/quakespasm.real" -dedicated 1 +developer 1 -ip 127.0.0.1 "\$@" +path +quit >> "$work/engine.log" 2>&1
WRAP
chmod +x "$work/quakespasm"
mount --bind "$work/quakespasm" "$engine"

. "$source/tests/support/quake_pak.sh"

# run NAME QUAKE_FOLDER: install "Harrow Mill" (gv1) with the launcher's code and start it.
run() {
    local name=$1 quake=$2
    rm -rf "$XDG_CONFIG_HOME" "$work/args.log" "$work/engine.log"
    GRIMVALE_QUAKE_ROOTS=$quake "$bin/engine_driver" install "$work/sample/cd" "Harrow Mill" \
        || fail "$name: install failed"
    GRIMVALE_QUAKE_ROOTS=$quake "$bin/engine_driver" play "Harrow Mill" || fail "$name: play failed"
    for i in $(seq 200); do
        grep -q '^Current search path' "$work/engine.log" 2>/dev/null && sleep 0.2 && break
        sleep 0.1
    done
    echo "== $name"; cat "$work/args.log"; cat "$work/engine.log"
}

# expect NAME BASE GAME_FOLDER: the engine was started on BASE and loaded gv1 from GAME_FOLDER.
expect() {
    local name=$1 base=$2 game=$3
    grep -qxF "args: -basedir $base -game grimvale +map gv1" "$work/args.log" || fail "$name: arguments"
    grep -qxF "cwd: $base" "$work/args.log" || fail "$name: working folder"
    grep -qxF "level loaded: gv1 (Grimvale level gv1)" "$work/engine.log" || fail "$name: level not loaded"
    grep -qxF "Server spawned." "$work/engine.log" || fail "$name: server not spawned"
    ! grep -q "Couldn't spawn" "$work/engine.log" || fail "$name: map not found"
    grep -qxF "$game" "$work/engine.log" || fail "$name: $game not in the engine's search path"
    [ -f "$game/maps/gv1.bsp" ] || fail "$name: level not in $game"
    [ "$(find "$work" -name gv1.bsp -path '*/maps/*' | wc -l)" = 1 ] || fail "$name: more than one copy"
}

# 0. No progs.dat: the engine ends with an error at once, and the launcher tells it.
quake=$work/sample/quake
rm -rf "$XDG_CONFIG_HOME"
GRIMVALE_QUAKE_ROOTS=$quake "$bin/engine_driver" install "$work/sample/cd" "Harrow Mill" || fail "install failed"
rc=0
ENGINE_OUTPUT_TO_LAUNCHER=1 GRIMVALE_QUAKE_ROOTS=$quake "$bin/engine_driver" play "Harrow Mill" 2>"$work/driver.log" || rc=$?
echo "== failing"; cat "$work/driver.log"
[ "$rc" = 1 ] || fail "an engine without progs.dat: status $rc"
grep -qx 'failed at once: .*progs\.dat.*' "$work/driver.log" || fail "the engine's error line was not shown"
"$bin/engine_driver" uninstall "$work/sample/cd" "Harrow Mill" || fail "uninstall failed"

# 1. A writable Quake folder: the level goes into it.
cp "$work/progs.dat" "$quake/id1/"
run writable "$quake"
expect writable "$quake" "$quake/grimvale"
"$bin/engine_driver" uninstall "$work/sample/cd" "Harrow Mill" || fail "uninstall failed"
[ -z "$(find "$quake" -name gv1.bsp)" ] || fail "uninstall left the level"

# 2. The same data read-only: the level goes to the engine's user folder.
readonly_quake=$work/readonly/quake
mkdir -p "$readonly_quake"
cp -r "$quake/id1" "$readonly_quake/"
mount --bind "$readonly_quake" "$readonly_quake"
mount -o remount,bind,ro "$readonly_quake"
run read-only "$readonly_quake"
expect read-only "$readonly_quake" "$home/.quakespasm/grimvale"
"$bin/engine_driver" uninstall "$work/sample/cd" "Harrow Mill" || fail "uninstall failed"

# 3. Read-only with the names of a copied CD (ID1/PAK0.PAK): the launcher's base folder.
mixed=$work/mixed/Quake
mkdir -p "$mixed/ID1"
cp "$quake/id1/pak0.pak" "$mixed/ID1/PAK0.PAK"
cp "$quake/id1/pak1.pak" "$mixed/ID1/PAK1.PAK"
# The base folder links pak files only (an engine writes its configuration into id1), so
# progs.dat comes in a pak of its own here.
pak_holding "$mixed/ID1/PAK2.PAK" progs.dat "$work/progs.dat"
mount --bind "$mixed" "$mixed"
mount -o remount,bind,ro "$mixed"
run mixed-case "$mixed"
expect mixed-case "$XDG_DATA_HOME/grimvale/quake" "$XDG_DATA_HOME/grimvale/quake/grimvale"
echo "4 passed, 0 failed"
