#!/usr/bin/env bash
# reelix against mpv on the same file in the same run, under Xvfb: a 30 s 640x480 30 fps
# Cinepak AVI shown at twice its size (1280x960). For each player: CPU seconds (user + sys),
# dropped frames, and the time from start to the first picture in the middle of the screen.
# Usage: bench/video.sh [BUILD] [RUNS]. The last line is "video: cpu ratio R (goal 0.90)".
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
RUNS=${2:-5}

# Always on a display of our own, so the two players meet the same screen. Its number is below
# 10: mpv takes a higher one for a remote display and then sends every picture through the
# socket instead of shared memory, which is not how a local desktop runs. And with a session
# bus, as on a desktop: Qt asks it about screen readers at the first window, and without one
# libdbus first tries to start one (a fork of the whole player), which no desktop user pays
# and mpv, which never asks, is spared.
if [ -z "${REELIX_BENCH_XVFB:-}" ]; then
    for n in 9 8 7 6 5 4 3 2 1; do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        exec env REELIX_BENCH_XVFB=1 xvfb-run -n "$n" -s "-screen 0 1280x1024x24 -noreset" \
            dbus-run-session -- bash "$0" "$BUILD" "$RUNS"
    done
    echo "video: no free display number below 10" >&2
    exit 1
fi

for tool in ffmpeg mpv dbus-run-session pulseaudio pactl; do
    command -v "$tool" > /dev/null || { echo "video: $tool is missing (make deps)" >&2; exit 1; }
done
for program in reelix bench_framewatch; do
    [ -x "$BUILD/bin/$program" ] || { echo "video: $BUILD/bin/$program is missing (make build)" >&2; exit 1; }
done

# Encoding Cinepak is slow (a quarter of a second per frame): a 3 s clip is encoded once, then
# repeated ten times without re-encoding (each repeat starts on a key frame), and kept.
DATA=$BUILD/bench-data
FILE=$DATA/cinepak-640x480-30fps-30s.avi
if [ ! -f "$FILE" ]; then
    mkdir -p "$DATA"
    echo "video: making $FILE (about a minute)"
    ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=640x480:rate=30:duration=3 \
        -f lavfi -i sine=frequency=440:duration=3:sample_rate=22050 \
        -c:v cinepak -max_extra_cb_iterations 0 -c:a pcm_u8 -f avi "$DATA/clip.part"
    ffmpeg -nostdin -loglevel error -y -stream_loop 9 -i "$DATA/clip.part" -c copy -f avi "$FILE.part"
    rm -f "$DATA/clip.part"
    mv "$FILE.part" "$FILE"
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# A sound server that plays into nothing, as a desktop's would play to its speakers: both
# players find it at their first try. Without one, the players try every sound output they
# know before falling back to silence, and ALSA's try alone costs tens of milliseconds on the
# way to the first picture, which no desktop user pays.
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
HOME=$WORK pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes --log-target=file:"$WORK/pulse.log" \
    -L "module-null-sink sink_name=bench" -L "module-native-protocol-unix auth-anonymous=1 socket=$WORK/pulse" ||
    { echo "video: the sound server did not start" >&2; exit 1; }
trap 'HOME=$WORK pulseaudio -k 2> /dev/null; rm -rf "$WORK"' EXIT
export PULSE_SERVER=unix:$WORK/pulse
pactl info > /dev/null || { echo "video: the sound server does not answer" >&2; exit 1; }

# measure NAME COMMAND...: one run; appends "first cpu drops" to $WORK/NAME.
measure() {
    local name=$1
    shift
    "$BUILD/bin/bench_framewatch" -- "$@" > "$WORK/watch" 2> "$WORK/err"
    local first cpu code drops
    read -r _ first _ cpu _ code < "$WORK/watch"
    drops=$(sed -n 's/.*: dropped frames \([0-9]*\) (decoder \([0-9]*\)).*/\1 \2/p' "$WORK/err" | tail -1 |
        awk '{ print $1 + $2 }')
    [ -n "$drops" ] || drops=NA
    printf '  %-6s run: first frame %5s ms, cpu %6s s, dropped %s, exit %s\n' "$name" "$first" "$cpu" "$drops" "$code"
    echo "$first $cpu $drops" >> "$WORK/$name"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "NA"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { awk -v c="$2" '{ print $c }' "$WORK/$1" | grep -v NA | median; }

# A desktop session starts the accessibility bus at login; on a fresh session bus it would
# be started by the first Qt window's question, in the first timed run.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    > /dev/null 2>&1 || true

MPV=(mpv --no-config --vo=x11 --keepaspect=no --geometry=1280x960)
# One untimed start of each first, as in every comparison here: the first start after other
# work (the benches before this one) was seen to take twice as long and drop a frame.
timeout 3 "$BUILD/bin/reelix" /2 "$FILE" > /dev/null 2>&1 || true
timeout 3 "${MPV[@]}" "$FILE" > /dev/null 2>&1 || true

echo "video: $RUNS runs each, alternating; file $(basename "$FILE"), shown at 1280x960"
for _ in $(seq "$RUNS"); do
    REELIX_STATS=1 measure reelix "$BUILD/bin/reelix" /2 "$FILE"
    measure mpv "${MPV[@]}" --script="$ROOT/bench/video/drops.lua" "$FILE"
done

printf '%-8s %16s %12s %16s\n' player "first frame ms" "cpu s" "dropped frames"
for name in reelix mpv; do
    printf '%-8s %16s %12s %16s\n' "$name" "$(column_median "$name" 1)" "$(column_median "$name" 2)" \
        "$(column_median "$name" 3)"
done
echo "(medians; goals: cpu at most 0.90 of mpv's, first frame no later than mpv's, no dropped frame)"
ratio=$(awk -v a="$(column_median reelix 2)" -v b="$(column_median mpv 2)" 'BEGIN { printf "%.2f", a / b }')
echo "video: first frame $(column_median reelix 1) ms against $(column_median mpv 1) (goal no later)," \
    "dropped $(column_median reelix 3) (goal 0)"
echo "video: cpu ratio $ratio (goal 0.90)"
