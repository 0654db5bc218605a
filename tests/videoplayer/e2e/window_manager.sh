# Under a reparenting window manager (openbox), as on a desktop: the windowed player's
# frame stands at the screen's top-left corner instead of where the manager would put it.
source "$(dirname "$0")/helpers.bash"

command -v openbox > /dev/null || fail "openbox is not installed"
xprop -root -remove _NET_SUPPORTING_WM_CHECK 2> /dev/null || true
XDG_CACHE_HOME=$WORK/cache openbox --sm-disable > "$WORK/openbox.log" 2>&1 &
WM_PID=$!
stop_wm() {
    kill "$WM_PID" 2> /dev/null || true
    wait "$WM_PID" 2> /dev/null || true
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2> /dev/null || true
    cleanup
}
trap stop_wm EXIT
for _ in $(seq 150); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    kill -0 "$WM_PID" 2> /dev/null || break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start: $(tail -n3 "$WORK/openbox.log")"

make_video "$WORK/clip.avi" 8 160x120 cinepak pcm_u8
start_player /2 "$WORK/clip.avi"
wait_window 5
# The manager frames and places the window a moment after it maps: look until the frame
# stands at the corner, or for at most 5 s.
top=
since=$(now)
while le "$(elapsed "$since")" 5; do
    # Where the window lies on the root: xdotool's position, under a reparenting manager,
    # adds the frame's widths once more.
    read -r X Y <<< "$(xwininfo -id "$WINDOW" 2> /dev/null | awk '/Absolute upper-left [XY]/ { printf "%s ", $4 }')"
    [ -n "$Y" ] || fail "the player's window went away"
    # The frame's left and top widths, as the manager states them.
    extents=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2> /dev/null || true)
    case $extents in
    *=*) read -r left _ top _ <<< "$(echo "${extents#*=}" | tr -d ,)" ;;
    esac
    [ -n "$top" ] && [ "$((X - left)) $((Y - top))" = "0 0" ] && break
    sleep 0.1
done
[ -n "$top" ] || fail "the window manager states no frame"
[ "$((X - left)) $((Y - top))" = "0 0" ] ||
    fail "the frame stands at $((X - left)),$((Y - top)), not at the screen's corner"
note "frame at 0,0; the picture at $X,$Y"
wait_exit 15
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
