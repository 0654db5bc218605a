#!/usr/bin/env bash
# The launcher under a Wayland compositor (weston, headless). With XWayland it runs
# through X and asks for the places it asks for on X (the logo and the main menu centred;
# weston's own window manager then cascades them, other desktops honour the request),
# paints the logo, and shows the main menu whole.
# Without an X server it runs natively and every screen shows whole. Skips (77) when
# weston cannot start here.
set -euo pipefail
SOURCES=$2
. "$SOURCES/tests/support/e2e.sh"
e2e_setup "$1"
skip() { echo "SKIP: $*"; exit 77; }
command -v weston >/dev/null || skip "weston is not installed"
SHOOTER=$(command -v weston-screenshooter || true)
[ -n "$SHOOTER" ] || skip "weston-screenshooter is not installed"
W=1024 H=768 BACKGROUND='#203040'
cat >"$E2E_TMP/weston.ini" <<INI
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff203040
INI
cd "$E2E_TMP/cd"
WESTON_PID=
# stop_weston: the compositor and the clients it started (its shell, XWayland) gone.
stop_weston() {
    [ -n "$WESTON_PID" ] || return 0
    local children i
    children=$(pgrep -P "$WESTON_PID" || true)
    kill "$WESTON_PID" 2>/dev/null && wait "$WESTON_PID" 2>/dev/null
    WESTON_PID=
    for i in $(seq 50); do
        any_alive $children || return 0
        sleep 0.1
    done
    kill -9 $children 2>/dev/null
    return 0
}

any_alive() {
    local pid
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && return 0; done
    return 1
}
trap 'stop_weston; e2e_cleanup' EXIT

# start_weston SOCKET [ARGS...]: a headless compositor that draws (pixman) and lets
# weston-screenshooter in (--debug).
start_weston() {
    local socket=$1 i
    shift
    weston --config="$E2E_TMP/weston.ini" --backend=headless-backend.so --use-pixman --width=$W --height=$H \
        --socket="$socket" --debug --log="$E2E_TMP/$socket.log" "$@" >/dev/null 2>&1 &
    WESTON_PID=$!
    for i in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
        kill -0 "$WESTON_PID" 2>/dev/null || skip "weston did not start: $(tail -n3 "$E2E_TMP/$socket.log")"
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/$socket" ] || skip "weston made no socket"
    export WAYLAND_DISPLAY=$socket
    sleep 1 # the shell's background
}

# shoot NAME: the whole output as $SHOTS/NAME.png.
shoot() {
    local folder=$E2E_TMP/shooter
    rm -rf "$folder" && mkdir -p "$folder"
    (cd "$folder" && "$SHOOTER" >/dev/null 2>&1) || e2e_fail "weston-screenshooter failed"
    mv "$folder"/*.png "$SHOTS/$1.png"
}

# crop_matches SHOT W H X Y PICTURE MAXDIFF: the shot's region is the picture, but for
# at most MAXDIFF of its pixels (buttons drawn over a background).
crop_matches() {
    local differ crop=$E2E_TMP/crop.png
    convert "$1" -crop "$2x$3+$4+$5" +repage "$crop" || return 1
    # compare prints the count of differing pixels, and exits 1 when there are any.
    differ=$(compare -metric AE -fuzz 3% "$crop" "$6" null: 2>&1) || [ $? = 1 ] || {
        echo "compare failed: $differ" >&2
        return 1
    }
    awk -v d="${differ%% *}" -v m="$7" -v n=$(($2 * $3)) 'BEGIN { exit !(d ~ /^[0-9.e+]+$/ && d + 0 <= m * n) }' && return 0
    echo "$1 at $2x$3+$4+$5 is not $(basename "$6") ($differ pixels differ)" >&2
    return 1
}

# main_menu_at SHOT X Y: the main menu shows whole at (X, Y): its picture, and over it
# each button's face in its place. The picture alone cannot tell the menu from the logo:
# the two pictures differ in a few per cent of their pixels, the buttons in nine.
main_menu_at() {
    local shot=$1 x=$2 y=$3 button
    crop_matches "$shot" 640 480 "$x" "$y" images/fmain.bmp 0.10 || return 1
    for button in "134 27 212 398 insta" "134 27 40 398 brief" "134 27 386 398 run" "134 27 40 443 web" \
        "134 27 212 443 help" "134 27 386 443 about" "83 73 537 398 exit"; do
        set -- $button
        crop_matches "$shot" "$1" "$2" $((x + $3)) $((y + $4)) "images/fbf$5.bmp" 0.01 || return 1
    done
}

# content_box SHOT: "W H X Y" of everything that is not the compositor's background.
content_box() {
    convert "$1" -bordercolor "$BACKGROUND" -border 1 -fuzz 2% -trim -format '%w %h %X %Y' info: |
        awk '{ sub(/^\+/, "", $3); sub(/^\+/, "", $4); print $1, $2, $3 - 1, $4 - 1 }'
}

wait_exit() {
    local i
    for i in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$APP_PID" 2>/dev/null && e2e_fail "the launcher did not end"
    wait "$APP_PID" || e2e_fail "exit code $?"
    APP_PID=
}

# hinted_position ID: where the window asked X to be put (WM_NORMAL_HINTS), as "X, Y".
hinted_position() {
    xprop -id "$1" WM_NORMAL_HINTS | sed -n 's/.*user specified location: *//p'
}

# shown_at SHOT PICTURE MAXDIFF: where the picture shows whole in the shot, as "X Y".
# Weston places X windows itself and XWayland's side does not learn where, so the
# picture is looked for.
shown_at() { python3 "$SOURCES/tests/support/find_picture.py" "$@"; }

# The centre of the output by Qt's reckoning (QRect::center rounds down).
CENTRED_X=$(((W - 1) / 2 - 320)) CENTRED_Y=$(((H - 1) / 2 - 240))

echo "== through XWayland"
# No input here: weston's headless output has no seat, and XWayland 22 aborts on
# synthetic input; the logo and the main menu come and go by themselves.
start_weston wl-x --xwayland
display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_TMP/wl-x.log" | head -n1)
[ -n "$display" ] || skip "weston offers no XWayland"
export DISPLAY=$display
unset QT_QPA_PLATFORM
"$BIN/grimvale" & APP_PID=$!
logo=$(e2e_wait_window '^fLogo$' 15) || e2e_fail "no logo on X: the launcher did not run through XWayland"
[ "$(hinted_position "$logo")" = "$CENTRED_X, $CENTRED_Y" ] ||
    e2e_fail "the logo asks for $(hinted_position "$logo"), not the centre"
# The logo's own pixels as X has them, taken again until it has painted. The compositor's
# picture cannot tell: weston stacks X windows its own way, and may keep the splash (also
# kept above others) over a corner of the logo for the logo's whole time. Once the logo's
# window is gone there is nothing left to wait for.
for i in $(seq 25); do
    xwininfo -id "$logo" > /dev/null 2>&1 || break
    timeout 5 import -window "$logo" "$SHOTS/xwayland-logo.png" 2>/dev/null &&
        crop_matches "$SHOTS/xwayland-logo.png" 640 480 0 0 logo.bmp 0.01 2>/dev/null && break
    sleep 0.2
done
crop_matches "$SHOTS/xwayland-logo.png" 640 480 0 0 logo.bmp 0.01 || e2e_fail "the logo does not show whole"
main=$(e2e_wait_window '^Grimvale$' 20) || e2e_fail "no main menu"
e2e_wait_gone '^fSplash$' 5 || e2e_fail "the splash stayed"
[ "$(hinted_position "$main")" = "$CENTRED_X, $CENTRED_Y" ] ||
    e2e_fail "the main menu asks for $(hinted_position "$main"), not the centre"
# Shot again until the menu has painted; a loaded machine may take a while.
for i in $(seq 20); do
    shoot xwayland-main
    at=$(shown_at "$SHOTS/xwayland-main.png" images/fmain.bmp 0.15) && read -r x y <<<"$at" &&
        main_menu_at "$SHOTS/xwayland-main.png" "$x" "$y" 2>/dev/null && break
    sleep 0.3
done
[ -n "$at" ] || e2e_fail "the main menu does not show whole"
main_menu_at "$SHOTS/xwayland-main.png" "$x" "$y" || e2e_fail "no main menu"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=
stop_weston

echo "== natively, without an X server"
start_weston wl-native
unset DISPLAY QT_QPA_PLATFORM
"$BIN/grimvale" 2>"$E2E_TMP/native.err" & APP_PID=$!
for i in $(seq 25); do
    sleep 0.2
    kill -0 "$APP_PID" 2>/dev/null || e2e_fail "the launcher ended: $(cat "$E2E_TMP/native.err")"
    shoot native-logo
    read -r w h x y <<<"$(content_box "$SHOTS/native-logo.png")"
    [ "$w" -ge 640 ] && [ "$h" -ge 480 ] && break
done
[ "$w" -ge 640 ] && [ "$h" -ge 480 ] || e2e_fail "the logo does not show whole: ${w}x$h+$x+$y"
# The logo closes by itself; the main menu follows.
for i in $(seq 100); do
    shoot native-main
    read -r w h x y <<<"$(content_box "$SHOTS/native-main.png")"
    [ "$w" = 640 ] && [ "$h" = 480 ] && main_menu_at "$SHOTS/native-main.png" "$x" "$y" 2>/dev/null && break
    sleep 0.3
done
[ "$w" = 640 ] && [ "$h" = 480 ] || e2e_fail "the main menu does not show whole: ${w}x$h+$x+$y"
main_menu_at "$SHOTS/native-main.png" "$x" "$y" || e2e_fail "no main menu"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=
echo "1 passed, 0 failed"
