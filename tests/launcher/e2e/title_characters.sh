#!/usr/bin/env bash
# A title with a comma, quotes and Windows-1252 letters, typed on the command line in
# UTF-8: installed, listed, recorded and uninstalled by that title.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8
quake=$E2E_TMP/quake
store=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini
cd "$E2E_TMP/cd"
# The catalogue holds Windows-1252 bytes: â is E2, é E9, à E0; quotes doubled in the field.
printf '"Ch\xe2teau ""Noir"", D\xe9j\xe0",gv6,74462,gv6,gv6auth,gv6desc,gv6shot\r\n' >>levels.csv
title='Château "Noir", Déjà'

"$BIN/grimvale" --engine "$E2E_TMP/engine/quakespasm" --quake "$quake" --install "$title" >/dev/null ||
    e2e_fail "install by the exact title"
grep -qxF "[$title]" "$store" || e2e_fail "the store does not hold the title: $(cat "$store")"
[ -f "$quake/Grimvale/maps/gv6.bsp" ] || e2e_fail "the install copied no map"
"$BIN/grimvale" --quake "$quake" --list | grep -qxF "$title"$'\tinstalled\tgv6' ||
    e2e_fail "list: $("$BIN/grimvale" --quake "$quake" --list)"
"$BIN/grimvale" --quake "$quake" --play 'CHÂTEAU "NOIR", DÉJÀ' || e2e_fail "play by the title in capitals"
for _ in $(seq 50); do [ -s "$E2E_TMP/engine/engine-runs.log" ] && break; sleep 0.1; done
grep -q '+map gv6$' "$E2E_TMP/engine/engine-runs.log" || e2e_fail "engine: $(cat "$E2E_TMP/engine/engine-runs.log" 2>&1)"
rc=0; err=$("$BIN/grimvale" --quake "$quake" --uninstall 'Chateau "Noir", Deja' 2>&1) || rc=$?
[ "$rc" = 1 ] || e2e_fail "a title without its accents: status $rc"
[[ $err == *"$title"* ]] || e2e_fail "the near title is not named as typed: $err"
"$BIN/grimvale" --quake "$quake" --uninstall "$title" >/dev/null || e2e_fail "uninstall by the exact title"
! grep -qF "[$title]" "$store" || e2e_fail "the record stayed: $(cat "$store")"
[ ! -e "$quake/Grimvale/maps/gv6.bsp" ] || e2e_fail "the map stayed"
echo "1 passed, 0 failed"
