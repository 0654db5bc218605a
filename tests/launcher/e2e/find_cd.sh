#!/usr/bin/env bash
# Started from $HOME, the launcher finds the CD on a mounted medium, remembers it for the
# next start, and with no CD anywhere, or a wrong --cd, asks for its folder in one window.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
export USER=tester HOME=$E2E_TMP/home
mkdir -p "$HOME" "$E2E_TMP/media/$USER" "$E2E_TMP/mnt"
disc=$E2E_TMP/media/$USER/GRIMVALE
mv "$E2E_TMP/cd" "$disc"
export GRIMVALE_MEDIA_ROOTS=$E2E_TMP/media/$USER:$E2E_TMP/mnt
store=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini
cd "$HOME"

# Logo, then the main menu alone: no error box (a smaller window of the same name) beside it.
reach_main_menu() {
    local logo main
    logo=$(e2e_wait_window '^fLogo$' 10) || e2e_fail "$1: no logo"
    e2e_key "$logo" space
    main=$(e2e_wait_window '^Grimvale$' 10) || e2e_fail "$1: no main menu"
    sleep 0.5
    e2e_shot "$1"
    for window in $(xdotool search --onlyvisible --name '^Grimvale'); do
        [ "$window" = "$main" ] && continue
        e2e_fail "$1: another window: $(xdotool getwindowname "$window")"
    done
    [ "$(xdotool getwindowgeometry "$main" | awk '/Geometry/ { print $2 }')" = 640x480 ] ||
        e2e_fail "$1: the window named Grimvale is not the main menu"
    MAIN=$main
}

# The closing screen, then a click: the program ends with status 0.
quit_from_main_menu() {
    local closing rc
    e2e_click "$MAIN" 578 434
    closing=$(e2e_wait_window '^fClose$' 5) || e2e_fail "$1: no closing screen"
    e2e_click "$closing" 320 240
    for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
    rc=0; wait "$APP_PID" || rc=$?; APP_PID=
    [ "$rc" = 0 ] || e2e_fail "$1: exit status $rc"
}

# 1. The CD on a medium.
"$BIN/grimvale" & APP_PID=$!
reach_main_menu from-media
grep -qxF "CdFolder=$disc" "$store" || e2e_fail "the CD's folder was not remembered: $(cat "$store")"
quit_from_main_menu from-media

# 2. The medium's root is gone from the search: the folder used last is taken.
GRIMVALE_MEDIA_ROOTS=$E2E_TMP/nothing "$BIN/grimvale" & APP_PID=$!
reach_main_menu remembered
quit_from_main_menu remembered

# 3. No CD anywhere and nothing remembered: the chooser, and quitting there ends with 0.
export GRIMVALE_MEDIA_ROOTS=$E2E_TMP/nothing XDG_CONFIG_HOME=$E2E_TMP/fresh/.config
store=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini
"$BIN/grimvale" & APP_PID=$!
chooser=$(e2e_wait_window '^Grimvale - CD not found$' 10) || e2e_fail "no chooser"
e2e_shot chooser
! xdotool search --onlyvisible --name '^(Grimvale|fLogo)$' >/dev/null || e2e_fail "a screen beside the chooser"
e2e_key "$chooser" Escape
for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
rc=0; wait "$APP_PID" || rc=$?; APP_PID=
[ "$rc" = 0 ] || e2e_fail "quitting the chooser: exit status $rc"

# 4. The chooser again: choosing the CD's folder starts the launcher there.
"$BIN/grimvale" & APP_PID=$!
chooser=$(e2e_wait_window '^Grimvale - CD not found$' 10) || e2e_fail "no chooser the second time"
e2e_key "$chooser" Return
picker=$(e2e_wait_window "^The Grimvale CD's folder$" 10) || e2e_fail "no folder chooser"
e2e_key "$picker" ctrl+a
xdotool type --delay 20 "$disc"
sleep 0.3
xdotool key Return
e2e_wait_gone "^The Grimvale CD's folder$" 5 || e2e_fail "the folder chooser stayed"
reach_main_menu chosen
grep -qxF "CdFolder=$disc" "$store" || e2e_fail "the chosen folder was not remembered: $(cat "$store")"
quit_from_main_menu chosen

# 4b. The chooser takes a disc image as well: its second button, the image's file name.
image=$E2E_TMP/images/grimvale.iso
export XDG_CONFIG_HOME=$E2E_TMP/fresh-image/.config
store=$XDG_CONFIG_HOME/Corvantis/Grimvale.ini
(cd "$E2E_TMP" && exec "$BIN/grimvale") & APP_PID=$!
chooser=$(e2e_wait_window '^Grimvale - CD not found$' 10) || e2e_fail "no chooser for the image"
e2e_key "$chooser" Tab
e2e_key "$chooser" space
picker=$(e2e_wait_window "^A disc image of the Grimvale CD$" 10) || e2e_fail "no image chooser"
e2e_key "$picker" ctrl+a
xdotool type --delay 20 "$image"
sleep 0.3
xdotool key Return
e2e_wait_gone "^A disc image of the Grimvale CD$" 5 || e2e_fail "the image chooser stayed"
reach_main_menu "chosen image"
grep -qxF "CdFolder=$image" "$store" || e2e_fail "the chosen image was not remembered: $(cat "$store")"
quit_from_main_menu "chosen image"
# 5. A folder named with --cd that is not the CD: one line, the chooser (not the CD used
# last), and quitting there ends with 1.
"$BIN/grimvale" --cd "$E2E_TMP/no/such/folder" 2>"$E2E_TMP/err" & APP_PID=$!
chooser=$(e2e_wait_window '^Grimvale - CD not found$' 10) || e2e_fail "no chooser for a wrong --cd"
! xdotool search --onlyvisible --name '^(Grimvale|fLogo)$' >/dev/null || e2e_fail "a screen beside the chooser"
e2e_key "$chooser" Escape
for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
rc=0; wait "$APP_PID" || rc=$?; APP_PID=
[ "$rc" = 1 ] || e2e_fail "quitting the chooser after a wrong --cd: exit status $rc"
grep -qxF "grimvale: --cd $E2E_TMP/no/such/folder: no such folder (it is not the Grimvale CD)" "$E2E_TMP/err" ||
    e2e_fail "wrong --cd: $(cat "$E2E_TMP/err")"
echo "1 passed, 0 failed"
