# "/FULLSCREEN /3 file" and "file /fullscreen /3" both cover the screen in black with the
# video three times enlarged in the middle; a video larger than the screen is cut on all sides.
source "$(dirname "$0")/helpers.bash"

SCREEN_W=1280
SCREEN_H=1024

# video_child WINDOW: the geometry "WxH+X+Y" of the video window inside the player's window.
video_child() {
    xwininfo -children -id "$1" | awk '/^ +0x/ { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[+-]/) { print $i; exit } }'
}

# check_full NAME SECONDS WIDTH HEIGHT ARGS...: plays full screen, checks where the video lies.
check_full() {
    local name=$1 seconds=$2 w=$3 h=$4
    shift 4
    note "$name: reelix $*"
    start_player "$@"
    wait_window 5
    geometry "$WINDOW"
    [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,$SCREEN_W,$SCREEN_H" ] || fail "$name: player at ${WIDTH}x$HEIGHT+$X+$Y"
    local vw=$((3 * w)) vh=$((3 * h))
    local vx=$(((SCREEN_W - vw) / 2)) vy=$(((SCREEN_H - vh) / 2))
    local expected child
    expected=$(printf '%dx%d+%d+%d' "$vw" "$vh" "$vx" "$vy")
    child=$(video_child "$WINDOW")
    [ "$child" = "$expected" ] || fail "$name: video window $child, expected $expected"
    sleep "$(awk -v s="$seconds" 'BEGIN { print s / 4 }')"
    local inside=
    [ "$vx" -gt 8 ] && inside="$((vw - 8))x$((vh - 8))+$((vx + 4))+$((vy + 4))"
    shot_playing "$WORK/$name.png" "${SCREEN_W}x$SCREEN_H+0+0" $inside
    wait_exit $((seconds + 5))
    keep_shot "$WORK/$name.png" "fullscreen-$name"
    if [ "$vx" -gt 8 ]; then
        # Black around the picture, the picture right up to its edges.
        convert "$WORK/$name.png" -crop "$((vx - 4))x$SCREEN_H+0+0" "$WORK/left.png"
        convert "$WORK/$name.png" -crop "${SCREEN_W}x$((vy - 4))+0+0" "$WORK/top.png"
        convert "$WORK/$name.png" -crop "$((vw - 8))x$((vh - 8))+$((vx + 4))+$((vy + 4))" "$WORK/inside.png"
        local m
        for part in left top; do
            m=$(mean "$WORK/$part.png")
            le "$m" 0.01 || fail "$name: $part of the screen not black (mean $m)"
        done
        m=$(mean "$WORK/inside.png")
        le 0.15 "$m" || fail "$name: no picture inside the video area (mean $m)"
    else
        local m
        m=$(mean "$WORK/$name.png")
        le 0.15 "$m" || fail "$name: no picture on the screen (mean $m)"
    fi
    [ "$EXIT_CODE" = 0 ] || fail "$name: exit code $EXIT_CODE"
    local after
    after=$(elapsed "$MAPPED" "$ENDED")
    timely "$name" "the end after the window appeared" "$after" "$(awk -v s="$seconds" 'BEGIN { print s + 1.0 }')"
}

# A plain coloured picture, so the edges of the video area are sharp.
make_video "$WORK/small.avi" 4 160x120 cinepak pcm_u8 "testsrc2=size=160x120:rate=15:duration=4"
make_video "$WORK/large.avi" 4 480x360 cinepak pcm_u8 "testsrc2=size=480x360:rate=15:duration=4"
with_retry check_full switchesFirst 4 160 120 /FULLSCREEN /3 "$WORK/small.avi"
with_retry check_full fileFirst 4 160 120 "$WORK/small.avi" /fullscreen /3
with_retry check_full larger 4 480 360 /3 /FullScreen "$WORK/large.avi"
echo PASS
