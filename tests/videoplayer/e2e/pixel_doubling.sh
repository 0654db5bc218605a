# At twice its size a video shows each of its pixels as a 2x2 block of the same colour: a still
# frame of noise, stored uncompressed so its pixels are known exactly, is compared pixel for
# pixel with the frame enlarged by repeating pixels. A smoothing scaler mixes neighbours and
# fails on nearly every pixel. Then again on a display without shared memory, as one on another
# machine is, where the player's pictures take another way to the screen.
source "$(dirname "$0")/helpers.bash"

w=80 h=60
convert -size ${w}x$h xc: +noise Random -depth 8 "$WORK/frame.png" || fail "convert could not make the frame"
ffmpeg -nostdin -loglevel error -y -loop 1 -i "$WORK/frame.png" -t 3 -r 15 -c:v rawvideo -pix_fmt bgr24 \
    "$WORK/still.avi" || fail "ffmpeg could not make the still video"
convert "$WORK/frame.png" -sample 200% "$WORK/doubled.png"

# check_doubling NAME: plays the still at twice its size on $DISPLAY and compares the picture.
check_doubling() {
    local name=$1
    note "$name"
    start_player /2 "$WORK/still.avi"
    wait_window 5
    geometry "$WINDOW"
    [ "$WIDTH" = $((2 * w)) ] && [ "$HEIGHT" = $((2 * h)) ] || fail "$name: window ${WIDTH}x$HEIGHT"
    # The picture is drawn a moment after the window maps: taken again until it is, within a limit.
    local differing=
    for _ in $(seq 50); do
        shot "$WORK/shown.png" "${WIDTH}x$HEIGHT+$X+$Y"
        differing=$(compare -metric AE "$WORK/shown.png" "$WORK/doubled.png" null: 2>&1 || true)
        [ "$differing" = 0 ] && break
        kill -0 "$PLAYER_PID" 2> /dev/null || break
        sleep 0.1
    done
    keep_shot "$WORK/shown.png" "pixel-doubling-$name"
    [ "$differing" = 0 ] || fail "$name: $differing of $((4 * w * h)) pixels differ from the frame's pixel doubling"
    wait_exit 8
    [ "$EXIT_CODE" = 0 ] || fail "$name: exit code $EXIT_CODE"
}

if [ -n "${REELIX_WITHOUT_SHM:-}" ]; then
    ! xdpyinfo | grep -q MIT-SHM || fail "the display still has shared memory"
    check_doubling no-shared-memory
    echo PASS
    exit 0
fi
check_doubling local-display
REELIX_WITHOUT_SHM=1 xvfb-run -a -s "-screen 0 1280x1024x24 -extension MIT-SHM" bash "$0" "$@" ||
    fail "no-shared-memory: see above"
echo PASS
