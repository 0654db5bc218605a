#!/usr/bin/env bash
# The reading screens in the real launcher on the sample CD: the viewer with the help
# text and with the web-site list, find, the briefing in mid-scroll, the About screen.
set -euo pipefail
. "$2/tests/support/e2e.sh"
e2e_setup "$1"
cd "$E2E_TMP/cd"

# coloured_pixels SHOT VIEWER: how many pixels of the viewer's text box (inside its frame)
# are strongly coloured.
coloured_pixels() {
    local origin
    origin=($(e2e_origin "$2"))
    convert "$1" -crop 561x297+$((origin[0] + 36))+$((origin[1] + 84)) +repage -colorspace HSL -channel G \
        -separate +channel -threshold 50% -format '%[fx:round(mean * w * h)]' info:
}

e2e_open_main_menu
main=$MAIN
main_at=$(e2e_origin "$main")

# Help for Grimvale: the viewer over the main screen, help.rtf formatted.
e2e_click "$main" 279 456
view=$(e2e_wait_window '^fView$' 5) || e2e_fail "Help opened no viewer"
[ "$(e2e_origin "$view")" = "$main_at" ] || e2e_fail "the viewer is not over the main screen"
e2e_shot_lit viewer-help

# Ctrl+F opens the find dialog; Find Next selects the first "Quake".
e2e_key "$view" ctrl+f
find=$(e2e_wait_window '^Find$' 5) || e2e_fail "Ctrl+F opened no find dialog"
xdotool mousemove --window "$find" 20 20 sleep 0.1 type Quake
xdotool key Return
# The box shows its selection again once it has the focus back: a block in the highlight's
# colour. The focus alone changes pixels too (the caret), but none of them coloured.
xdotool windowfocus "$view"
before=$(coloured_pixels "$SHOTS/viewer-help.png" "$view")
for i in $(seq 25); do
    e2e_shot viewer-found
    after=$(coloured_pixels "$SHOTS/viewer-found.png" "$view")
    [ $((after - before)) -ge 200 ] && break
    sleep 0.2
done
[ $((after - before)) -ge 200 ] || e2e_fail "Find Next selected nothing: $before coloured pixels before, $after after"
xdotool windowfocus "$find" sleep 0.2 key Escape
e2e_wait_gone '^Find$' 5 || e2e_fail "the find dialog stayed"
e2e_click "$view" 418 418
e2e_wait_gone '^fView$' 5 || e2e_fail "Main did not close the viewer"

# The web-site list: plain text in the monospace font.
e2e_click "$main" 107 456
view=$(e2e_wait_window '^fView$' 5) || e2e_fail "the web-site button opened no viewer"
e2e_shot_changed viewer-websites "$SHOTS/viewer-help.png"
e2e_not_black "$SHOTS/viewer-websites.png"
# Help inside the viewer switches to the help text.
e2e_click "$view" 225 418
e2e_shot_changed viewer-websites-help "$SHOTS/viewer-websites.png"
e2e_click "$view" 418 418
e2e_wait_gone '^fView$' 5 || e2e_fail "Main did not close the viewer"

# The mission briefing, in mid-scroll; an arrow key leaves it, a space closes it.
e2e_click "$main" 107 411
brief=$(e2e_wait_window '^fBrief$' 5) || e2e_fail "no briefing"
sleep 6
e2e_shot brief-early
e2e_shot_changed brief-mid "$SHOTS/brief-early.png"
e2e_key "$brief" Left
xdotool search --onlyvisible --name '^fBrief$' >/dev/null || e2e_fail "an arrow key closed the briefing"
e2e_key "$brief" space
e2e_wait_gone '^fBrief$' 5 || e2e_fail "a space did not close the briefing"

# About: version, blocks and a tip; its Help opens the viewer over it.
e2e_click "$main" 453 456
about=$(e2e_wait_window '^fAbout$' 5) || e2e_fail "no About screen"
e2e_shot_lit about
e2e_click "$about" 225 418
view=$(e2e_wait_window '^fView$' 5) || e2e_fail "About's Help opened no viewer"
sleep 0.3
e2e_click "$view" 418 418
e2e_wait_gone '^fView$' 5 || e2e_fail "Main did not close the viewer"
xdotool search --onlyvisible --name '^fAbout$' >/dev/null || e2e_fail "the About screen is gone after the viewer"
e2e_click "$about" 418 418
e2e_wait_gone '^fAbout$' 5 || e2e_fail "Main did not close the About screen"

# Without its text the briefing reports the file, scrolls nothing, and still closes on a key.
mv text/dethmath.txt "$E2E_TMP/dethmath.txt"
e2e_click "$main" 107 411
box=
for i in $(seq 50); do
    for id in $(xdotool search --onlyvisible --name '^Grimvale$' 2>/dev/null); do
        [ "$(xdotool getwindowgeometry "$id" | awk '/Geometry/ { print $2 }')" = 640x480 ] || box=$id
    done
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || e2e_fail "no error box for the missing briefing"
e2e_shot brief-missing
e2e_key "$box" Return
brief=$(e2e_wait_window '^fBrief$' 5) || e2e_fail "the briefing did not show after the error"
sleep 0.5
e2e_shot brief-still-1
sleep 1
e2e_shot brief-still-2
compare -metric AE "$SHOTS/brief-still-1.png" "$SHOTS/brief-still-2.png" null: 2>/dev/null ||
    e2e_fail "the briefing scrolled without its text"
e2e_key "$brief" space
e2e_wait_gone '^fBrief$' 5 || e2e_fail "a space did not close the briefing"

kill "$APP_PID"; wait "$APP_PID" || true; APP_PID=
echo "1 passed, 0 failed"
