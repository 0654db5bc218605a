# Shared helpers for end-to-end scripts: source it, then call e2e_setup.
# Needs DISPLAY (ctest runs under xvfb-run), xdotool and ImageMagick (and tesseract to read text).

e2e_setup() {
    BIN=$1
    E2E_TMP=$(mktemp -d /tmp/grimvale-e2e.XXXXXX)
    SHOTS=${E2E_SHOTS:-$E2E_TMP/shots}
    mkdir -p "$SHOTS"
    "$BIN/makecd" "$E2E_TMP" >/dev/null 2>&1 || e2e_fail "makecd failed"
    # A home of its own: the launcher also looks for Quake and engines in the user's folders.
    export HOME=$E2E_TMP/home XDG_DATA_HOME=$E2E_TMP/home/.local/share
    export XDG_CONFIG_HOME=$E2E_TMP/home/.config TMPDIR=$E2E_TMP GRIMVALE_QUAKE_ROOTS=$E2E_TMP
    export XDG_RUNTIME_DIR=$E2E_TMP/run SDL_AUDIODRIVER=dummy
    mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
    trap e2e_cleanup EXIT
}

e2e_cleanup() {
    # No step may end the cleanup early (a program already gone is no error).
    [ -z "${APP_PID:-}" ] || kill "$APP_PID" 2>/dev/null || true
    e2e_stop_window_manager
    if [ -n "${E2E_KEEP:-}" ]; then echo "kept $E2E_TMP"; return; fi
    # A child of a program just stopped (a compositor's X server, an image tool's temporary file) may still be
    # writing its last files for a moment.
    local i
    for i in $(seq 20); do
        rm -rf "$E2E_TMP" 2>/dev/null && return
        sleep 0.2
    done
    rm -rf "$E2E_TMP" || { find "$E2E_TMP" >&2; return 1; }
}

e2e_fail() { echo "FAIL: $*" >&2; exit 1; }

# e2e_open_main_menu: starts the launcher in the current folder (APP_PID), skips the
# logo with a key, and sets MAIN to the main menu once the splash has gone.
# E2E_CD, when set, is the CD given with --cd.
e2e_open_main_menu() {
    local logo
    "$BIN/grimvale" ${E2E_CD:+--cd "$E2E_CD"} & APP_PID=$!
    logo=$(e2e_wait_window '^fLogo$' 10) || e2e_fail "no logo"
    e2e_key "$logo" space
    MAIN=$(e2e_wait_window '^Grimvale$' 10) || e2e_fail "no main menu"
    e2e_wait_gone '^fSplash$' 5 || e2e_fail "the splash stayed"
}

# e2e_window_manager: a reparenting window manager (openbox) on the display until the
# script ends, as on a desktop. Fails when none starts.
e2e_window_manager() {
    local i
    command -v openbox >/dev/null || e2e_fail "openbox is not installed"
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
    XDG_CACHE_HOME=$E2E_TMP/cache openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    for i in $(seq 150); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$E2E_WM_PID" 2>/dev/null || break
        sleep 0.1
    done
    e2e_fail "openbox did not start: $(tail -n3 "$E2E_TMP/openbox.log")"
}

e2e_stop_window_manager() {
    [ -n "${E2E_WM_PID:-}" ] || return 0
    kill "$E2E_WM_PID" 2>/dev/null || true
    wait "$E2E_WM_PID" 2>/dev/null || true
    E2E_WM_PID=
    # The next script's display must not look managed.
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
}

# e2e_wait_window NAME [SECONDS]: prints the id of the first visible window whose name matches.
e2e_wait_window() {
    local name=$1 limit=${2:-10} id i
    for i in $(seq $((limit * 10))); do
        id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# e2e_wait_gone NAME [SECONDS]
e2e_wait_gone() {
    local name=$1 limit=${2:-10} i
    for i in $(seq $((limit * 10))); do
        xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# e2e_open_screen MAIN X Y: clicks a menu button at (X, Y) and sets SCREEN to the 640x480
# screen that opens over MAIN. On a loaded machine a screen can take a while to show, and a
# click sent before it has would land on the menu.
e2e_open_screen() {
    local main=$1 id i
    e2e_click "$main" "$2" "$3"
    for i in $(seq 100); do
        for id in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
            [ "$id" != "$main" ] || continue
            [ "$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ { print $2 }')" = 640x480 ] || continue
            SCREEN=$id
            return 0
        done
        sleep 0.1
    done
    e2e_fail "the click at $2,$3 opened no screen"
}

# e2e_close_screen SCREEN X Y: clicks a button of SCREEN that closes it and waits until it has.
e2e_close_screen() {
    local i
    e2e_click "$1" "$2" "$3"
    for i in $(seq 100); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    e2e_fail "the click at $2,$3 did not close the screen"
}

# e2e_origin ID: the window's top-left corner on the screen, as "X Y".
e2e_origin() {
    xdotool getwindowgeometry "$1" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }'
}

# e2e_click ID X Y: a real left click at (X, Y) inside the window.
e2e_click() {
    local origin
    origin=($(e2e_origin "$1"))
    xdotool mousemove $((origin[0] + $2)) $((origin[1] + $3)) sleep 0.1 click 1
    sleep 0.3
}

# e2e_key ID KEY...: keys typed with the pointer over the window (no window manager:
# the keyboard focus follows the pointer).
e2e_key() {
    local id=$1 origin geometry
    shift
    origin=($(e2e_origin "$id"))
    geometry=$(xdotool getwindowgeometry "$id" | awk '/Geometry/ { print $2 }')
    xdotool mousemove $((origin[0] + ${geometry%x*} / 2)) $((origin[1] + ${geometry#*x} / 2)) sleep 0.1 key "$@"
    sleep 0.3
}

e2e_shot() { import -window root "$SHOTS/$1.png"; }

# e2e_not_black FILE: fails when the picture is (almost) all black.
e2e_not_black() {
    e2e_is_lit "$1" || e2e_fail "$1 is black (mean $(convert "$1" -format '%[fx:mean]' info:))"
}
e2e_is_lit() {
    local mean
    mean=$(convert "$1" -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.01) }'
}

# e2e_shot_lit NAME: a screenshot once the screen is no longer (almost) all black; a screen
# just opened on a loaded machine may not have painted yet. Fails after 5 s.
e2e_shot_lit() {
    local i
    for i in $(seq 25); do
        e2e_shot "$1"
        e2e_is_lit "$SHOTS/$1.png" && return 0
        sleep 0.2
    done
    e2e_not_black "$SHOTS/$1.png"
}

# e2e_shot_changed NAME EARLIER: a screenshot once it differs from the shot EARLIER (a file);
# fails when the screen still shows the same picture after 5 s.
e2e_shot_changed() {
    local i diff
    for i in $(seq 25); do
        e2e_shot "$1"
        diff=$(compare -metric AE "$SHOTS/$1.png" "$2" null: 2>&1 || true)
        [ "${diff%% *}" = 0 ] || return 0
        sleep 0.2
    done
    e2e_fail "$SHOTS/$1.png and $2 are the same picture"
}

# e2e_read_text ID X Y W H: the text shown in that part of the window, read by tesseract,
# on one line. Made large, grey and dark on light first: status lines are small coloured text.
e2e_read_text() {
    local crop=$E2E_TMP/read-text.png
    import -window "$1" -crop "$4x$5+$2+$3" +repage "$crop" 2>/dev/null || return 1
    convert "$crop" -colorspace Gray -normalize -negate -resize 400% "$crop"
    tesseract "$crop" - --psm 7 2>/dev/null | tr -s '\n\f' '  '
}

# e2e_wait_text ID X Y W H PATTERN [SECONDS]: waits until the text there matches PATTERN
# (grep -E); fails after SECONDS (default 10), saying what it read.
e2e_wait_text() {
    local text i limit=${7:-10}
    command -v tesseract >/dev/null || e2e_fail "tesseract is not installed (make deps installs it)"
    for i in $(seq $((limit * 2))); do
        text=$(e2e_read_text "$1" "$2" "$3" "$4" "$5")
        grep -qE "$6" <<<"$text" && return 0
        sleep 0.5
    done
    e2e_fail "the text at $2,$3 is not /$6/ after ${limit}s: '$text'"
}

# e2e_pak FILE NAME...: a Quake PACK archive holding the named files, four bytes each.
e2e_pak() {
    local file=$1 name
    shift
    mkdir -p "$(dirname "$file")"
    {
        printf PACK; e2e_le32 16; e2e_le32 $(($# * 64)); printf data
        for name; do printf '%s' "$name"; head -c $((56 - ${#name})) /dev/zero; e2e_le32 12; e2e_le32 4; done
    } >"$file"
}
e2e_le32() {
    local i
    for i in 0 8 16 24; do printf "\\x$(printf %02x $((($1 >> i) & 255)))"; done
}

# e2e_run EXPECTED_STATUS ARGS...: runs the launcher with ARGS, its output in $OUT and $ERR
# (kept in $E2E_LOGS, else $E2E_TMP); fails, naming $CASE when set, on another status.
e2e_run() {
    local expected=$1 rc=0 logs=${E2E_LOGS:-$E2E_TMP}
    shift
    "$BIN/grimvale" "$@" >"$logs/out" 2>"$logs/err" || rc=$?
    OUT=$(cat "$logs/out") ERR=$(cat "$logs/err")
    [ "$rc" = "$expected" ] || e2e_fail "${CASE:+$CASE: }grimvale $*: status $rc, not $expected; $ERR"
}
