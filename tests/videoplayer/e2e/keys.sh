# Esc and Enter end a long video and the player at once, windowed and full screen.
source "$(dirname "$0")/helpers.bash"

# stop_with KEY ARGS...: plays, presses the key a moment later, expects the end within 1 s.
stop_with() {
    local key=$1
    shift
    note "$key: reelix $*"
    start_player "$@"
    wait_window 5
    sleep 0.7
    kill -0 "$PLAYER_PID" 2> /dev/null || fail "$key: the player ended before the key"
    local pressed
    pressed=$(now)
    # The player may end on the press, its window gone before the release: the release goes to
    # the display, so that the key is not left down for the next player.
    xdotool keydown --window "$WINDOW" "$key"
    xdotool keyup "$key"
    wait_exit 5
    [ "$EXIT_CODE" = 0 ] || fail "$key: exit code $EXIT_CODE"
    timely "$key" "the end after the key" "$(elapsed "$pressed" "$ENDED")" 1.0
}

make_video "$WORK/long.avi" 8 160x120 cinepak pcm_u8
with_retry stop_with Escape /2 "$WORK/long.avi"
with_retry stop_with Return "$WORK/long.avi"
with_retry stop_with KP_Enter "$WORK/long.avi"
with_retry stop_with Escape /fullscreen "$WORK/long.avi"
echo PASS
