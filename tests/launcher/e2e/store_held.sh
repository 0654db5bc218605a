#!/usr/bin/env bash
# Another Grimvale keeps the settings store (here this script, holding the lock the launchers
# take on its folder): a command that must write gives up after its wait, says why on stderr
# and fails, changing nothing; a command that only reads still answers.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
unset DISPLAY WAYLAND_DISPLAY
quake=$E2E_TMP/quake
config=$XDG_CONFIG_HOME/Corvantis
store=$config/Grimvale.ini
cd "$E2E_TMP/cd"

"$BIN/grimvale" --quake "$quake" --install "Harrow Mill" >/dev/null || e2e_fail "the first install failed"
before=$(cat "$store")
exec 9<"$config"
flock -n 9 || e2e_fail "the store's lock is not free"

status=0
"$BIN/grimvale" --quake "$quake" --install "Night Railway" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
[ "$status" -ne 0 ] || e2e_fail "the install went on while another launcher kept the store"
grep -qxF "grimvale: Another Grimvale is writing its settings ($store): try again when it has finished" \
    "$E2E_TMP/err" || e2e_fail "no message naming the store: $(cat "$E2E_TMP/err")"
[ "$(cat "$store")" = "$before" ] || e2e_fail "the store changed: $(cat "$store")"
[ -z "$(find "$quake" -iname gv4.bsp)" ] || e2e_fail "the level was copied without being recorded"
"$BIN/grimvale" --quake "$quake" --list >"$E2E_TMP/out" || e2e_fail "the list failed while the store was kept"
grep -q $'^Harrow Mill\tinstalled\t' "$E2E_TMP/out" || e2e_fail "the list: $(cat "$E2E_TMP/out")"
# Another Quake folder is a change to remember: refused as well, with status 1.
cp -r "$quake" "$E2E_TMP/other-quake"
status=0
"$BIN/grimvale" --quake "$E2E_TMP/other-quake" --list >/dev/null 2>"$E2E_TMP/err" || status=$?
[ "$status" -eq 1 ] || e2e_fail "remembering another Quake folder ended with $status: $(cat "$E2E_TMP/err")"
grep -qF "Another Grimvale is writing its settings" "$E2E_TMP/err" || e2e_fail "no message: $(cat "$E2E_TMP/err")"
[ "$(cat "$store")" = "$before" ] || e2e_fail "the store changed: $(cat "$store")"

exec 9<&-
"$BIN/grimvale" --quake "$quake" --install "Night Railway" >/dev/null || e2e_fail "the install failed once let go"
grep -qx "LevelFileName=gv4" "$store" || e2e_fail "Night Railway not recorded: $(cat "$store")"
echo "1 passed, 0 failed"
