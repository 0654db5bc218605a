#!/usr/bin/env bash
# What the demo browser cannot find or start is told in one line on stderr while the browser
# stays as it is: a --demos folder that is missing or holds no demos, a Run whose command
# cannot start, Explore without a file manager opener. --demos wins over the demos beside the
# program, as --help says.
set -euo pipefail
source "$(dirname "$0")/helpers.bash"

"$bin/makecd" "$work/sample" >/dev/null
# Qt's own notice about a missing runtime folder would come first on stderr.
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
demos=$work/sample/demos
ln -sfn "$bin/vantrel" "$demos/vantrel"
mkdir -p "$work/empty/not-a-demo" "$work/no-path" "$work/other"
cp -r "$demos/tideworks" "$work/other/tideworks"
cd "$work"

# told NAME LINE: within 10 s, vantrel's stderr is LINE.
told() {
    local said
    for _ in $(seq 100); do
        said=$(cat "$work/err")
        [ "$said" = "$2" ] && return 0
        sleep 0.1
    done
    fail "$1: stderr was '$said', expected '$2'"
}

# start ARGS...: starts vantrel with its stderr in $work/err; prints nothing, sets pid and win.
start() {
    "$@" 2> "$work/err" &
    pid=$!
    win=$(wait_browser)
    xdotool windowfocus --sync "$win"
}

# Start-up: the browser opens all the same and says why it lists nothing.
at_start() {
    local name=$1 line=$2
    shift 2
    start "$bin/vantrel" "$@"
    told "$name" "$line"
    escape_ends_browser
}
at_start "missing --demos" \
    "vantrel: cannot open the demos folder $work/missing: No such file or directory" --demos "$work/missing"
at_start "--demos without demos" \
    "vantrel: no demos in $work/empty (a demo is a folder holding its NAME.ini)" --demos "$work/empty"
at_start "control characters" \
    "vantrel: cannot open the demos folder $work/a\\x0ab: No such file or directory" --demos "$work/a"$'\n'"b"

# Run on the demo whose command names a program that is not there: the list's Shift+Tab
# reaches Run, the last control.
start "$demos/vantrel"
for _ in $(seq "$(row_of "$demos" quarry)"); do xdotool key Down; done
xdotool key shift+Tab space
told "run" "vantrel: cannot start the run command of Quarry Run ('run.sh' --fast): file not found"
escape_ends_browser

# Explore with no opener on the PATH: two tabs from the list and the space bar.
start env PATH="$work/no-path" "$bin/vantrel" --demos "$work/other"
xdotool key Tab Tab space
told "explore" "vantrel: cannot open the folder $work/other/tideworks: no file manager opener (xdg-open) on the PATH"
escape_ends_browser

# A wrong command line is answered before any window.
set +e
"$bin/vantrel" --bogus > /dev/null 2> "$work/err"
code=$?
set -e
[ "$code" = 2 ] || fail "--bogus: exit status $code"
told "--bogus" "vantrel: unknown option '--bogus' (try 'vantrel --help')"

# --demos wins over the demos beside the program, and --help says so.
export VANTREL_DEMO_LOG=$work/install.log
start "$demos/vantrel" --demos "$work/other"
xdotool key Return
for _ in $(seq 50); do [ -s "$VANTREL_DEMO_LOG" ] && break; sleep 0.1; done
cut -f2 "$VANTREL_DEMO_LOG" | grep -qx "$work/other/tideworks" || fail "--demos: started $(cat "$VANTREL_DEMO_LOG" 2>/dev/null)"
escape_ends_browser
help=$("$bin/vantrel" --help)
before=${help%%beside the program*}
[[ $before == *--demos* ]] || fail "--help puts the demos beside the program before --demos"
echo "1 passed, 0 failed"
