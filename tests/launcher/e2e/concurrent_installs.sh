#!/usr/bin/env bash
# Two command lines installing different levels at the same moment: both end recorded,
# round after round, since each holds the store's lock from its read to its write.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
unset DISPLAY WAYLAND_DISPLAY
quake=$E2E_TMP/quake
store=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini
cd "$E2E_TMP/cd"

for round in 1 2 3 4 5; do
    "$BIN/grimvale" --quake "$quake" --install "Harrow Mill" "Night Railway" >/dev/null 2>"$E2E_TMP/err1" & one=$!
    "$BIN/grimvale" --quake "$quake" --install Gatehouse Workings >/dev/null 2>"$E2E_TMP/err2" & two=$!
    wait "$one" || e2e_fail "round $round: first install failed: $(cat "$E2E_TMP/err1")"
    wait "$two" || e2e_fail "round $round: second install failed: $(cat "$E2E_TMP/err2")"
    for level in gv1 gv4 gv5 gv6; do
        grep -qx "LevelFileName=$level" "$store" || e2e_fail "round $round: $level not recorded: $(cat "$store")"
    done
    "$BIN/grimvale" --quake "$quake" --list | grep -c $'\tinstalled\t' | grep -qx 4 ||
        e2e_fail "round $round: the list does not show four levels installed"
    "$BIN/grimvale" --quake "$quake" --uninstall-all >/dev/null || e2e_fail "round $round: uninstall failed"
done
echo "1 passed, 0 failed"
