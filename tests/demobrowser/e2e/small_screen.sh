#!/usr/bin/env bash
# On a screen smaller than the dialog, under a window manager (openbox) that frames it:
# the dialog shrinks so that the whole window, frame included, stays on the screen.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
pid= wm= xvfb=
# Every step may fail (a program already gone) without cutting the cleanup short: a
# display left running would hold the test's output open.
cleanup() {
    local p
    for p in $pid $wm $xvfb; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$bin/makecd" "$work/sample" >/dev/null
ln -sfn "$bin/vantrel" "$work/sample/demos/vantrel"

# A display of its own, smaller than the dialog with its frame. -noreset: without it the
# server restarts whenever its last client leaves (each xprop below), and a client that
# connects in that moment is refused.
W=560 H=380
Xvfb -displayfd 3 -screen 0 ${W}x${H}x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(tail -n3 "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
# The number is written as the server starts: wait until it takes clients, for at most 10 s.
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "display $DISPLAY takes no clients: $(tail -n3 "$work/xvfb.log")"
XDG_CACHE_HOME=$work/cache openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# A loaded machine may take seconds.
for _ in $(seq 150); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    fail "openbox did not start: $(tail -n3 "$work/openbox.log")"

(cd "$work/sample/demos" && exec ./vantrel) >"$work/vantrel.log" 2>&1 &
pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Corvantis Demos$' 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no demo browser window"
# The manager frames the window and the browser fits itself a moment after it maps: look
# until the frame has the fitted size, or for at most 5 s.
fitted() {
    local extents
    eval "$(xdotool getwindowgeometry --shell "$window")"
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null || true)
    case $extents in *=*) ;; *) return 1 ;; esac
    read -r left right top bottom <<<"$(echo "${extents#*=}" | tr -d ,)"
    frame_w=$((WIDTH + left + right)) frame_h=$((HEIGHT + top + bottom))
    [ "$frame_w" = $((W - left)) ] && [ "$frame_h" = $((H - top)) ]
}
for _ in $(seq 50); do
    fitted && break
    sleep 0.1
done
[ -n "${bottom:-}" ] || fail "the window manager states no frame"
echo "-- client ${WIDTH}x$HEIGHT, frame ${frame_w}x$frame_h (margins $left $right $top $bottom)"
# The fitted window is the screen less one frame's left and top widths.
[ "$frame_w" = $((W - left)) ] && [ "$frame_h" = $((H - top)) ] ||
    fail "the window with its frame is ${frame_w}x$frame_h, not $((W - left))x$((H - top))"
# And it stands on the screen: a fitting size placed off it would still hide a part. The
# client's place as the server has it (xdotool counts the frame in twice under a manager).
client_x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $4 }')
client_y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $4 }')
frame_x=$((client_x - left)) frame_y=$((client_y - top))
((frame_x >= 0 && frame_y >= 0 && frame_x + frame_w <= W && frame_y + frame_h <= H)) ||
    fail "the frame at $frame_x,$frame_y (${frame_w}x$frame_h) leaves the ${W}x$H screen"
echo "1 passed, 0 failed"
