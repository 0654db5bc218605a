#!/usr/bin/env bash
# The demo browser started through the PATH from $HOME lists the demos of the CD on a
# mounted medium; --demos (or the one argument) and --cd name the folder themselves.
set -euo pipefail
source "$(dirname "$0")/helpers.bash"

"$bin/makecd" "$work/sample" >/dev/null
export USER=tester HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME" "$work/media/$USER" "$work/path" "$work/other"
disc=$work/media/$USER/GRIMVALE
mv "$work/sample/cd" "$disc"
cp -r "$work/sample/demos" "$disc/DEMOS"
mv "$work/sample/demos/starfall" "$work/other/starfall"
export GRIMVALE_MEDIA_ROOTS=$work/media/$USER
ln -s "$bin/vantrel" "$work/path/vantrel"
export PATH=$work/path:$PATH
cd "$HOME"

# browse_installs_from NAME FOLDER [ARGS...]: the browser shows, Enter installs the demo shown
# first, and that demo lies in FOLDER.
browse_installs_from() {
    local name=$1 folder=$2 win
    shift 2
    export VANTREL_DEMO_LOG=$work/$name.log
    vantrel "$@" & pid=$!
    win=$(wait_browser) || fail "$name: no browser"
    sleep 0.5
    xdotool mousemove --window "$win" 20 20 sleep 0.1 key Return
    for _ in $(seq 50); do [ -s "$VANTREL_DEMO_LOG" ] && break; sleep 0.1; done
    cut -f2 "$VANTREL_DEMO_LOG" | grep -q "^$folder/" || fail "$name: installed $(cat "$VANTREL_DEMO_LOG" 2>/dev/null)"
    xdotool key Escape
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    wait "$pid" || fail "$name: exit status $?"
    pid=
}

browse_installs_from media "$disc/DEMOS"
browse_installs_from demos-option "$work/other" --demos "$work/other"
browse_installs_from operand "$work/other" "$work/other"
# The sample's own layout: the demos folder beside the CD's folder.
mkdir -p "$work/copy"
cp -r "$disc" "$work/copy/cd"
rm -rf "$work/copy/cd/DEMOS"
mv "$work/sample/demos" "$work/copy/demos"
browse_installs_from cd-option "$work/copy/demos" --cd="$work/copy/cd"
echo "1 passed, 0 failed"
