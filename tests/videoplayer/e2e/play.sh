# Each kind of file plays windowed at twice its size, shows its picture, and the player ends
# by itself within a second after the video's length, with no sound device.
source "$(dirname "$0")/helpers.bash"

# check_play NAME FILE SECONDS WIDTH HEIGHT
check_play() {
    local name=$1 file=$2 seconds=$3 w=$4 h=$5
    note "$name"
    start_player /2 "$file"
    wait_window 5
    geometry "$WINDOW"
    [ "$WIDTH" = $((2 * w)) ] && [ "$HEIGHT" = $((2 * h)) ] ||
        fail "$name: window ${WIDTH}x$HEIGHT, expected $((2 * w))x$((2 * h))"
    local title
    title=$(xdotool getwindowname "$WINDOW")
    [ "$title" = "$file" ] || fail "$name: caption '$title'"
    sleep "$(awk -v s="$seconds" 'BEGIN { print s / 4 }')"
    shot_playing "$WORK/$name.png" "${WIDTH}x$HEIGHT+$X+$Y"
    wait_exit $((seconds + 5))
    keep_shot "$WORK/$name.png" "play-$name"
    local m d
    m=$(mean "$WORK/$name.png")
    d=$(spread "$WORK/$name.png")
    le 0.15 "$m" || fail "$name: picture too dark mid-play (mean $m)"
    le 0.05 "$d" || fail "$name: picture flat mid-play (spread $d)"
    [ "$EXIT_CODE" = 0 ] || fail "$name: exit code $EXIT_CODE"
    local after
    after=$(elapsed "$MAPPED" "$ENDED")
    note "$name: mean $m, spread $d, ended $after s after its window appeared"
    timely "$name" "the end after the window appeared" "$after" "$(awk -v s="$seconds" 'BEGIN { print s + 1.0 }')"
    local total
    total=$(elapsed "$STARTED" "$ENDED")
    le "$seconds" "$total" || fail "$name: ended early, $total s after its start"
}

make_video "$WORK/cinepak.avi" 4 160x120 cinepak pcm_u8
make_video "$WORK/msvideo1.avi" 4 160x120 msvideo1 adpcm_ms
with_retry check_play cinepak "$WORK/cinepak.avi" 4 160 120
with_retry check_play msvideo1 "$WORK/msvideo1.avi" 4 160 120
with_retry check_play sample "$(sample_video)" 3 160 120
# With LC_ALL set the engine starts only once the window exists, not beside Qt's start.
(
    export LC_ALL=C.UTF-8
    with_retry check_play late-start "$WORK/cinepak.avi" 4 160 120
) || fail "late-start: did not play"
echo PASS
