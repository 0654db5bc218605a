#!/usr/bin/env bash
# An engine that ends with an error at once, as one without Quake's data does: the run
# screen shows its last line on the status line, and `grimvale --play` prints it and ends
# with 1. An engine that gets going outlives the launcher that started it.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
quake=$E2E_TMP/quake
engine=$E2E_TMP/engine/quakespasm
rm -rf "$E2E_TMP/dosquake"
cd "$E2E_TMP/cd"
export GRIMVALE_ENGINE=$engine
"$BIN/grimvale" --quake "$quake" --install Gatehouse >/dev/null 2>"$E2E_TMP/err" || e2e_fail "install: $(cat "$E2E_TMP/err")"
# The stand-in engine records its start, then fails.
cp "$engine" "$E2E_TMP/recording-engine"
cat >>"$engine" <<'SCRIPT'
echo 'QuakeSpasm 0.96.0'
echo "Couldn't load gfx/colormap.lmp" >&2
exit 1
SCRIPT

# The command line: one line on standard error, status 1.
rc=0; "$BIN/grimvale" --quake "$quake" --play Gatehouse >"$E2E_TMP/out" 2>"$E2E_TMP/err" || rc=$?
[ "$rc" = 1 ] || e2e_fail "--play with an engine that fails: status $rc"
[ "$(cat "$E2E_TMP/err")" = "grimvale: quakespasm ended at once: Couldn't load gfx/colormap.lmp" ] ||
    e2e_fail "--play with an engine that fails: $(cat "$E2E_TMP/err")"
grep -q '+map gv6$' "$E2E_TMP/engine/engine-runs.log" || e2e_fail "the engine was not started"

# The window: "Ready — quakespasm", then Run, and the engine's error on the status line.
e2e_open_main_menu
e2e_open_screen "$MAIN" 453 411
e2e_wait_text "$SCREEN" 344 320 201 17 'Ready.*quakespasm'
e2e_click "$SCREEN" 422 180
e2e_wait_text "$SCREEN" 344 320 201 17 "Couldn.t load gfx"
e2e_shot failed
kill "$APP_PID"; wait "$APP_PID" || true; APP_PID=

# An engine that gets going: --play ends with 0 and the engine runs on.
{ cat "$E2E_TMP/recording-engine"; printf 'echo $$ > "%s"\nexec sleep 120\n' "$E2E_TMP/engine.pid"; } >"$engine"
"$BIN/grimvale" --quake "$quake" --play Gatehouse 2>"$E2E_TMP/err" || e2e_fail "--play with an engine that runs: $(cat "$E2E_TMP/err")"
[ ! -s "$E2E_TMP/err" ] || e2e_fail "--play with an engine that runs said: $(cat "$E2E_TMP/err")"
pid=$(cat "$E2E_TMP/engine.pid")
kill -0 "$pid" 2>/dev/null || e2e_fail "the engine ended with the launcher"
kill "$pid"
echo "1 passed, 0 failed"
