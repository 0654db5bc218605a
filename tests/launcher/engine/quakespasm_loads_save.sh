#!/usr/bin/env bash
# Debian's quakespasm loads, with `+load NAME`, a save written in its format into the folder
# the launcher names as where this engine keeps saves, and finds the level's newest save
# there; a save in the base folder's game folder is one this build cannot open. A dedicated
# server on the sample Quake (our own progs.dat), in private namespaces with loopback only.
# Usage: quakespasm_loads_save.sh BIN SOURCE
set -euo pipefail
engine=/usr/games/quakespasm
for tool in "$engine" fteqcc unshare stdbuf ip; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (make test installs it)" >&2; exit 1; }
done

# Inside the namespaces: the rest of this script, run again.
if [ "${1:-}" != --inside ]; then
    bin=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
    work=$(mktemp -d /tmp/grimvale-save.XXXXXX)
    trap 'rm -rf "$work"' EXIT
    if [ "$(id -u)" = 0 ]; then ns=(unshare -mn); else ns=(unshare -rmn); fi
    "${ns[@]}" bash "$0" --inside "$bin" "$source" "$work"
    exit
fi
shift
bin=$1 source=$2 work=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
ip link set lo up
. "$source/tests/support/quake_save.sh"

"$bin/makecd" "$work/sample" >/dev/null 2>&1 || fail "makecd failed"
(cd "$work" && fteqcc -src "$source/tests/launcher/engine" >"$work/fteqcc.log" 2>&1) || fail "fteqcc: $(cat "$work/fteqcc.log")"
quake=$work/sample/quake
cp "$work/progs.dat" "$quake/id1/"

# Debian's build takes its user folder from the password database, not from $HOME.
home=$(getent passwd "$(id -u)" | cut -d: -f6)
mkdir -p "$work/home"
mount --bind "$work/home" "$home"
export HOME=$home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data PATH=/usr/bin:/bin
export GRIMVALE_QUAKE_ROOTS=$quake

"$bin/engine_driver" install "$work/sample/cd" "Harrow Mill" >/dev/null 2>&1 || fail "install failed"

# load NAME: the engine started on the installed level's game folder, loading NAME; its
# output in $work/engine.log. A skill given before the load is the save's to change.
load() {
    (cd "$quake" && timeout 60 stdbuf -oL "$engine" -dedicated 1 +developer 1 -ip 127.0.0.1 -basedir "$quake" \
        -game grimvale +skill 0 +load "$1" +skill +quit) >"$work/engine.log" 2>&1 || true
    echo "== load $1"; cat "$work/engine.log"
}

# 1. Where the launcher says this engine keeps saves, and that it finds the level's newest.
"$bin/engine_driver" saves "Harrow Mill" >"$work/saves.log" || fail "saves failed"
cat "$work/saves.log"
folder=$(sed -n 's/^folder: //p' "$work/saves.log" | head -n 1)
[ "$folder" = "$home/.quakespasm/grimvale" ] || fail "saves are looked for first in '$folder'"
grep -qx 'newest: none' "$work/saves.log" || fail "a save found where none is"
write_quake_save "$folder/s2.sav" gv1 1 "Harrow Mill"
write_quake_save "$folder/s7.sav" gv1 3 "Harrow Mill"
touch -d '1 hour ago' "$folder/s2.sav"
"$bin/engine_driver" saves "Harrow Mill" >"$work/saves.log" || fail "saves failed"
grep -qx 'newest: s7 gv1 skill 3' "$work/saves.log" || fail "the newest save: $(cat "$work/saves.log")"

# 2. The engine loads it: the save's map, with the save's skill over the one given before.
load s7
grep -qxF "Loading game from $folder/s7.sav..." "$work/engine.log" || fail "the save was not opened"
grep -qxF "level loaded: gv1 (Grimvale level gv1)" "$work/engine.log" || fail "the save's map was not loaded"
grep -qxF '"skill" is "3"' "$work/engine.log" || fail "the save's skill was not taken"
! grep -qE "couldn't open|Couldn't load map|Savegame is version|isn't a brace|is not a field|Host_Error" \
    "$work/engine.log" || fail "the engine refused part of the save"

# 3. A save beside the level in the Quake folder is one this build does not open.
write_quake_save "$quake/grimvale/s8.sav" gv1 2 "Harrow Mill"
load s8
grep -qxF "ERROR: couldn't open." "$work/engine.log" || fail "a save outside the user folder was loaded"
echo "3 passed, 0 failed"
