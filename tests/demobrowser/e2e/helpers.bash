# Shared by the vantrel end-to-end scripts: $1 = build/bin folder. Sets bin and work (a
# scratch folder removed at the end, with the program started as $pid).
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_browser: prints the browser's window (not the scan notice of the same title, which
# is smaller) once it shows; fails when $pid ends first or after 10 s.
wait_browser() {
    local w width
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || fail "vantrel ended before showing the browser"
        # The notice may vanish between the search and the question.
        for w in $(xdotool search --onlyvisible --name '^Corvantis Demos$' 2>/dev/null || true); do
            width=$({ xdotool getwindowgeometry "$w" 2>/dev/null || true; } | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
            [ "${width:-0}" -gt 400 ] && { echo "$w"; return 0; }
        done
        sleep 0.1
    done
    fail "the browser did not appear"
}

# escape_ends_browser: Escape ends the browser, with status 0, within 5 s.
escape_ends_browser() {
    xdotool key Escape
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Escape did not end the browser"
    wait "$pid" || fail "vantrel exited with an error"
    pid=
}

# row_count FOLDER: how many demo rows the list of FOLDER has.
row_count() {
    local rows=0 name
    while read -r name; do
        case $name in .*) continue ;; esac
        [ -d "$1/$name" ] && [ ! -L "$1/$name" ] || continue
        [ -n "$(find "$1/$name" -maxdepth 1 -iname "$name.ini" -type f)" ] || continue
        rows=$((rows + 1))
    done < <(LC_ALL=C ls -A "$1")
    echo "$rows"
}

# shot_settled FILE: a screenshot once two in a row are the same (the window has painted);
# fails after 5 s.
shot_settled() {
    local diff
    import -window root "$1"
    for _ in $(seq 25); do
        sleep 0.2
        import -window root "$1.next.png"
        diff=$(compare -metric AE "$1" "$1.next.png" null: 2>&1 || true)
        mv "$1.next.png" "$1"
        [ "${diff%% *}" = 0 ] && return 0
    done
    fail "$1 did not settle"
}

# row_of FOLDER NAME: the list row of the demo folder NAME in FOLDER; the rows follow the
# byte order of their names.
row_of() {
    local row=0 name
    while read -r name; do
        case $name in .*) continue ;; esac
        [ -d "$1/$name" ] && [ ! -L "$1/$name" ] || continue
        [ -n "$(find "$1/$name" -maxdepth 1 -iname "$name.ini" -type f)" ] || continue
        [ "$name" = "$2" ] && { echo "$row"; return; }
        row=$((row + 1))
    done < <(LC_ALL=C ls -A "$1")
    fail "no row for $2"
}
