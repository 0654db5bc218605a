# While a video plays the screen saver does not start, and full screen shows no pointer over
# the picture; windowed the pointer stays. Once the player has ended the screen saver starts
# again. On a display of its own: the screen saver's settings are the whole display's.
if [ -z "${REELIX_PRIVATE_DISPLAY:-}" ]; then
    exec env REELIX_PRIVATE_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi
source "$(dirname "$0")/helpers.bash"

PROBE=$BIN/reelix_x11_probe

saver_state() { "$PROBE" saver | awk '{ print $2 }'; }
visible_cursor_pixels() { "$PROBE" cursor | awk '{ print $4 }'; }

# The check itself: with nothing playing, the screen saver starts a second after the last input.
"$PROBE" saver-after 1
xdotool mousemove 640 512
sleep 2.5
[ "$(saver_state)" = on ] || fail "the screen saver did not start with nothing playing: the check is blind"

# check_playing NAME HIDDEN ARGS...: plays a 5 s video, the pointer put in the middle of the
# screen over the picture; HIDDEN is yes when no pointer may show there.
check_playing() {
    local name=$1 hidden=$2
    shift 2
    note "$name: reelix $*"
    start_player "$@"
    wait_window 5
    geometry "$WINDOW"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    # Longer than the screen saver's time since that last input.
    sleep 2.5
    kill -0 "$PLAYER_PID" 2> /dev/null || fail "$name: the player ended too soon"
    local state pixels
    state=$(saver_state)
    pixels=$(visible_cursor_pixels)
    wait_exit 10
    [ "$state" != on ] || fail "$name: the screen saver started during the video"
    if [ "$hidden" = yes ]; then
        [ "$pixels" = 0 ] || fail "$name: $pixels pixels of pointer over the picture"
    else
        [ "$pixels" -gt 0 ] || fail "$name: no pointer over the windowed picture"
    fi
    [ "$EXIT_CODE" = 0 ] || fail "$name: exit code $EXIT_CODE"
}

make_video "$WORK/five.avi" 5 160x120 cinepak pcm_u8
check_playing fullscreen yes /fullscreen /2 "$WORK/five.avi"
check_playing windowed no /2 "$WORK/five.avi"

# The player gone, its hold on the screen saver goes with it.
xdotool mousemove 10 10
sleep 2.5
[ "$(saver_state)" = on ] || fail "the screen saver stays off after the player ended"
echo PASS
