# Two file names: only the second plays. Switches without a file, or no arguments at all,
# end the player at once without a window.
source "$(dirname "$0")/helpers.bash"

note "two file names"
make_video "$WORK/red.avi" 4 160x120 cinepak pcm_u8 "color=c=red:size=160x120:rate=15:duration=4"
make_video "$WORK/blue.avi" 4 160x120 cinepak pcm_u8 "color=c=blue:size=160x120:rate=15:duration=4"
start_player "$WORK/red.avi" /2 "$WORK/blue.avi"
wait_window 5
title=$(xdotool getwindowname "$WINDOW")
[ "$title" = "$WORK/blue.avi" ] || fail "caption '$title'"
geometry "$WINDOW"
# On a loaded machine the first picture can come late: look again until either colour shows.
while :; do
    shot "$WORK/two.png" "${WIDTH}x$HEIGHT+$X+$Y"
    red=$(channel_mean "$WORK/two.png" r)
    blue=$(channel_mean "$WORK/two.png" b)
    if le 0.5 "$blue" || le 0.5 "$red" || ! kill -0 "$PLAYER_PID" 2> /dev/null; then
        break
    fi
    sleep 0.2
done
wait_exit 9
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
note "red $red, blue $blue"
le 0.5 "$blue" && le "$red" 0.2 || fail "the picture is not the second file's (red $red, blue $blue)"

# root_mark NAME: sets a property on the root and waits until xev has reported it.
root_mark() {
    for _ in $(seq 50); do
        xprop -root -f "_E2E_$1" 8s -set "_E2E_$1" x
        grep -q "(_E2E_$1)" "$WORK/events" && return 0
        sleep 0.1
    done
    return 1
}

# no_window NAME ARGS...: the player ends at once (its start-up alone is most of a second on a
# loaded machine), mapping no window.
no_window() {
    local name=$1
    shift
    note "$name"
    # Marks set on the root before and after: xev has seen every event between them.
    xev -root -event substructure -event property > "$WORK/events" 2>&1 &
    local watcher=$!
    root_mark BEFORE || fail "$name: xev reports no events of the root"
    start_player "$@"
    wait_exit 5
    timely "$name" "the end" "$(elapsed "$STARTED" "$ENDED")" 2.0
    [ "$EXIT_CODE" = 2 ] || fail "$name: exit code $EXIT_CODE, expected 2 (nothing to play)"
    root_mark AFTER || fail "$name: xev reports no events of the root"
    kill "$watcher"
    wait "$watcher" 2> /dev/null || true
    if grep -q 'MapNotify' "$WORK/events"; then
        fail "$name: a window was mapped"
    fi
}

with_retry no_window "factor alone" /2
with_retry no_window "no arguments"
with_retry no_window "switches only" /FULLSCREEN /4
echo PASS
