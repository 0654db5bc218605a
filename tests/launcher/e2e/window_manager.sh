#!/usr/bin/env bash
# The launcher under a reparenting window manager (openbox), as on a desktop: the screens
# stand where they ask to be, and the find dialog opens beside the viewer.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
cd "$E2E_TMP/cd"
e2e_window_manager

# e2e_size ID: the window's size, as "W H".
e2e_size() {
    xdotool getwindowgeometry "$1" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }'
}

e2e_open_main_menu
main=$MAIN
read -r main_x main_y <<<"$(e2e_origin "$main")"
[ "$main_x $main_y" = "319 271" ] || e2e_fail "the main menu stands at $main_x $main_y, not in the centre"

e2e_click "$main" 279 456
view=$(e2e_wait_window '^fView$' 5) || e2e_fail "Help opened no viewer"
# The manager places a window a moment after it maps: look for at most 5 s.
for _ in $(seq 50); do
    [ "$(e2e_origin "$view")" = "$main_x $main_y" ] && break
    sleep 0.1
done
[ "$(e2e_origin "$view")" = "$main_x $main_y" ] || e2e_fail "the viewer stands at $(e2e_origin "$view"), not over the main screen"

e2e_key "$view" ctrl+f
find=$(e2e_wait_window '^Find$' 5) || e2e_fail "Ctrl+F opened no find dialog"
# Near the viewer's top right corner, its frame included, not at the screen's corner. The
# manager frames and places the dialog a moment after it maps: look for at most 5 s.
for _ in $(seq 50); do
    read -r x y <<<"$(e2e_origin "$find")"
    read -r w h <<<"$(e2e_size "$find")"
    ((x + w >= main_x + 600 && x + w <= main_x + 640 && y >= main_y && y <= main_y + 80)) && break
    sleep 0.1
done
((x + w >= main_x + 600 && x + w <= main_x + 640 && y >= main_y && y <= main_y + 80)) ||
    e2e_fail "the find dialog stands at $x,$y (${w}x$h), not beside the viewer at $main_x,$main_y"
echo "1 passed, 0 failed"
