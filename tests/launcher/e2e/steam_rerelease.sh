#!/usr/bin/env bash
# The level commands on Steam's Quake as its update leaves it: the re-release alone (the
# original's Id1 removed) is the registered game, the original's Id1 is taken again once it
# is back, and a Quake remembered from before is looked for again when the data changed.
# --quake is remembered like a found folder. No display.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
unset DISPLAY WAYLAND_DISPLAY
steam=$HOME/.local/share/Steam
quake=$steam/steamapps/common/Quake
store=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini
notice="Shareware Quake found"
mkdir -p "$E2E_TMP/bin" "$E2E_TMP/original"
mv "$E2E_TMP/engine/quakespasm" "$E2E_TMP/bin/quakespasm"
export PATH=$E2E_TMP/bin:$PATH
log=$E2E_TMP/bin/engine-runs.log
base=$XDG_DATA_HOME/grimvale/quake # the launcher's base folder, where the stand-in engine reads
# The sample's registered paks, kept out of the search.
mv "$E2E_TMP/quake/id1/pak0.pak" "$E2E_TMP/quake/id1/pak1.pak" "$E2E_TMP/original/"
rm -rf "$E2E_TMP/quake" "$E2E_TMP/dosquake"

remembered() { sed -n 's/^QuakeDir=//p' "$store"; }
snapshot() { (cd "$steam" && find . -printf '%p %y %s %T@ %l\n' | sort); }
# started ARGS: the stand-in engine was started so, once more.
started() {
    local before=$ENGINE_RUNS i
    for i in $(seq 50); do [ "$(grep -c '^args:' "$log" 2>/dev/null)" -gt "$before" ] && break; sleep 0.1; done
    ENGINE_RUNS=$(grep -c '^args:' "$log" 2>/dev/null || true)
    [ "$(grep '^args:' "$log" | tail -n1)" = "args: $1" ] || e2e_fail "engine: $(cat "$log" 2>&1)"
}
ENGINE_RUNS=0
cd "$E2E_TMP/cd"

# The shareware alone, in ~/quake: refused, and remembered.
e2e_pak "$HOME/quake/id1/pak0.pak" gfx.wad maps/start.bsp maps/e1m1.bsp
e2e_run 1 --install Gatehouse
[[ $ERR == *"$notice"* ]] || e2e_fail "the shareware was not named: $ERR"
[ "$(remembered)" = "$HOME/quake/" ] || e2e_fail "the shareware was not remembered: $(cat "$store")"

# Steam's Quake with the re-release alone: the registered game, found over the remembered
# shareware.
e2e_pak "$quake/rerelease/id1/pak0.pak" gfx.wad maps/start.bsp maps/e1m1.bsp maps/e2m1.bsp maps/e4m8.bsp
before=$(snapshot)
e2e_run 0 --list
e2e_run 0 --install Gatehouse
[[ $ERR != *"$notice"* ]] || e2e_fail "the re-release taken for the shareware: $ERR"
[ "$(remembered)" = "$quake/rerelease/" ] || e2e_fail "the re-release not remembered: $(cat "$store")"
e2e_run 0 --list
printf '%s\n' "$OUT" | grep -qx $'Gatehouse\tinstalled\tgv6' || e2e_fail "list after the install: $OUT"
e2e_run 0 --play Gatehouse
started "-basedir $base -game grimvale +map gv6"
[ "$(readlink "$base/id1/pak0.pak")" = "$quake/rerelease/id1/pak0.pak" ] || e2e_fail "not the re-release's pak0"
[ "$(snapshot)" = "$before" ] || e2e_fail "the Steam library changed: $(diff <(echo "$before") <(snapshot))"

# The original's Id1 back beside the re-release: a plain --play takes it.
mkdir -p "$quake/Id1"
cp "$E2E_TMP/original/pak0.pak" "$quake/Id1/PAK0.PAK"
cp "$E2E_TMP/original/pak1.pak" "$quake/Id1/PAK1.PAK"
before=$(snapshot)
e2e_run 0 --play Gatehouse
[[ $ERR != *"$notice"* ]] || e2e_fail "still the shareware: $ERR"
[ "$(remembered)" = "$quake/" ] || e2e_fail "the original's Id1 not taken: $(cat "$store")"
started "-basedir $base -game grimvale +map gv6"
[ "$(readlink "$base/id1/pak0.pak")" = "$quake/Id1/PAK0.PAK" ] || e2e_fail "not the original's PAK0.PAK"
[ "$(readlink "$base/id1/pak1.pak")" = "$quake/Id1/PAK1.PAK" ] || e2e_fail "not the original's PAK1.PAK"
[ "$(snapshot)" = "$before" ] || e2e_fail "the Steam library changed: $(diff <(echo "$before") <(snapshot))"

# A Quake named with --quake, from the folder the user is in, is remembered like a found one.
mkdir -p "$E2E_TMP/mine/id1"
cp "$E2E_TMP/original/pak0.pak" "$E2E_TMP/original/pak1.pak" "$E2E_TMP/mine/id1/"
(cd "$E2E_TMP" && e2e_run 0 --cd "$E2E_TMP/cd" --quake mine --list)
[ "$(remembered)" = "$E2E_TMP/mine/" ] || e2e_fail "--quake not remembered: $(cat "$store")"
e2e_run 0 --play Gatehouse
started "-basedir $E2E_TMP/mine -game grimvale +map gv6"
echo "1 passed, 0 failed"
