# Shared by the reelix end-to-end scripts: $1 = build/bin folder, $2 = source root.
# They run under Xvfb (1280x1024x24, no window manager) with $DISPLAY set.
set -euo pipefail

BIN=$(cd "$1" && pwd)
REELIX=$BIN/reelix
WORK=$(mktemp -d)
PLAYER_PID=
cleanup() {
    [ -n "$PLAYER_PID" ] && kill "$PLAYER_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# No sound device: the player must fall back to silence by itself.
export PULSE_SERVER=unix:/nonexistent
unset QT_QPA_PLATFORM
# Picture checks run beside a playing video: keep ImageMagick to one thread.
export MAGICK_THREAD_LIMIT=1

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$WORK/player.err" ]; then
        echo "--- player's stderr" >&2
        grep -v '^ALSA lib' "$WORK/player.err" | tail -20 >&2
    fi
    exit 1
}
note() { echo "-- $*"; }

now() { echo "$EPOCHREALTIME"; }
# elapsed START [END]: seconds between two times.
elapsed() { awk -v a="$1" -v b="${2:-$EPOCHREALTIME}" 'BEGIN { printf "%.3f", b - a }'; }
# le A B: true when A <= B (decimal numbers).
le() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

# make_video FILE SECONDS SIZE VCODEC ACODEC [LAVFI SOURCE]: a test file made with ffmpeg.
make_video() {
    local file=$1 seconds=$2 size=$3 vcodec=$4 acodec=$5
    local source=${6:-testsrc=size=$size:rate=15:duration=$seconds}
    ffmpeg -nostdin -loglevel error -y -f lavfi -i "$source" \
        -f lavfi -i "sine=frequency=440:duration=$seconds:sample_rate=22050" \
        -t "$seconds" -s "$size" -c:v "$vcodec" -c:a "$acodec" "$file" || fail "ffmpeg could not make $file"
}

# The generated sample video; made here when the build has no sample yet.
sample_video() {
    local sample=$BIN/../sample/video/intro.avi
    if [ ! -f "$sample" ]; then
        "$BIN/makecd" "$WORK/sample" > /dev/null 2>&1 || fail "makecd failed"
        sample=$WORK/sample/video/intro.avi
    fi
    echo "$sample"
}

# start_player ARGS...: starts reelix in the background; sets PLAYER_PID and STARTED.
start_player() {
    STARTED=$(now)
    "$REELIX" "$@" > /dev/null 2> "$WORK/player.err" &
    PLAYER_PID=$!
}

# top_level ID: the outermost of the player's windows that hold ID (the video area inside
# the player's window and the engine's own window carry the player's process id too).
top_level() {
    local id=$1 parent
    while :; do
        parent=$(xwininfo -tree -id "$id" 2> /dev/null | awk '/Parent window id/ { print $4 }')
        [ -n "$parent" ] && xprop -id "$parent" _NET_WM_PID 2> /dev/null | grep -q "= $PLAYER_PID\$" || break
        id=$((parent))
    done
    echo "$id"
}

# wait_window [SECONDS]: sets WINDOW to the player's mapped top-level window and MAPPED to
# when it was seen; fails after the time. A search that meets the top-level just before it
# maps lists only the windows inside it: the top-level is found from those.
wait_window() {
    local limit=${1:-5} start
    # The window shows once the engine has its first picture ready: later on a loaded machine.
    limit=$(awk -v l="$limit" -v s="$SLACK" 'BEGIN { printf "%.3f", l * s }')
    start=$(now)
    while le "$(elapsed "$start")" "$limit"; do
        local id
        id=$(xdotool search --onlyvisible --pid "$PLAYER_PID" 2> /dev/null | head -1 || true)
        if [ -n "$id" ]; then
            MAPPED=$(now)
            WINDOW=$(top_level "$id")
            return 0
        fi
        kill -0 "$PLAYER_PID" 2> /dev/null || fail "reelix ended before showing a window"
        sleep 0.05
    done
    fail "no window after $limit s"
}

# wait_exit SECONDS: waits for the player to end; sets EXIT_CODE and ENDED.
wait_exit() {
    local limit=$1 start
    start=$(now)
    while kill -0 "$PLAYER_PID" 2> /dev/null; do
        le "$(elapsed "$start")" "$limit" || fail "reelix still running $limit s later"
        sleep 0.05
    done
    ENDED=$(now)
    set +e
    wait "$PLAYER_PID"
    EXIT_CODE=$?
    set -e
    PLAYER_PID=
}

# geometry WINDOW: sets X Y WIDTH HEIGHT of a window (root coordinates).
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
}

# shot FILE WxH+X+Y: a screenshot of part of the screen.
shot() {
    import -window root -crop "$2" +repage "$1"
}

# shot_playing FILE WxH+X+Y [INSIDE]: a screenshot once the video shows a picture. On a loaded
# machine the first picture can come late, so the screen is taken again every 0.2 s until the
# part INSIDE (a crop of the shot; the whole shot when not given) is no longer dark or the player
# has ended; the last shot is kept either way.
shot_playing() {
    local part=$WORK/.inside.png
    while :; do
        shot "$1" "$2"
        if [ -n "${3:-}" ]; then convert "$1" -crop "$3" +repage "$part"; else cp "$1" "$part"; fi
        le 0.15 "$(mean "$part")" && return 0
        kill -0 "$PLAYER_PID" 2>/dev/null || return 0
        sleep 0.2
    done
}

# mean FILE: average brightness 0..1; spread FILE: standard deviation.
mean() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }
spread() { convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:; }
# channel_mean FILE r|g|b
channel_mean() {
    local c
    case $2 in r) c=0 ;; g) c=1 ;; b) c=2 ;; esac
    convert "$1" -channel "$2" -separate -format '%[fx:mean]' info:
}

# keep_shot FILE NAME: leaves a copy where a person can look at it.
keep_shot() {
    local dir=${REELIX_E2E_SHOTS:-$BIN/../e2e-shots}
    mkdir -p "$dir" && cp "$1" "$dir/$2.png"
}

# Timing checks hold the stated limits on an idle machine. On a shared machine with more
# runnable processes than processors each gets only its share, so the limits stretch by the
# load per processor; and a case whose only fault is its timing runs once more.
SLACK=$(awk -v n="$(nproc)" '{ s = $1 / n; printf "%.2f", (s > 1 ? s : 1) }' /proc/loadavg)
# timely NAME WHAT SECONDS LIMIT: notes a late case (LATE=1) when SECONDS exceeds LIMIT x SLACK.
timely() {
    local limit
    limit=$(awk -v l="$4" -v s="$SLACK" 'BEGIN { printf "%.3f", l * s }')
    if le "$3" "$limit"; then
        return 0
    fi
    note "$1: $2 took $3 s, limit $4 s (x$SLACK for the load)"
    LATE=1
    return 0
}

# with_retry CHECK ARGS...: runs the check, and once more when only its timing failed.
with_retry() {
    LATE=0
    "$@"
    if [ "$LATE" = 1 ]; then
        note "late once (load average $(cut -d' ' -f1 /proc/loadavg)); running it again"
        LATE=0
        "$@"
        [ "$LATE" = 0 ] || fail "$2: late twice"
    fi
}
