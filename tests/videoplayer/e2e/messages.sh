# What went wrong is told in one line on stderr, with the exit code kept: no file named, a
# file that cannot be opened (missing, a folder, not a video, a name with control characters
# written as escapes), an option the player does not read. A video that plays says nothing.
source "$(dirname "$0")/helpers.bash"

make_video "$WORK/short.avi" 1 160x120 cinepak pcm_u8
printf 'This is a letter, not a video.\r\n' > "$WORK/letter.avi"

# told NAME CODE LINE ARGS...: reelix ends with CODE and its stderr, without the sound
# system's own noise, is LINE (nothing when LINE is empty).
told() {
    local name=$1 code=$2 line=$3
    shift 3
    note "$name"
    start_player "$@"
    wait_exit 15
    [ "$EXIT_CODE" = "$code" ] || fail "$name: exit code $EXIT_CODE, expected $code"
    local said
    said=$(grep -v '^ALSA lib\|pw.conf\|XDG_RUNTIME_DIR' "$WORK/player.err" || true)
    [ "$said" = "$line" ] || fail "$name: stderr was '$said', expected '$line'"
}

told "no arguments" 2 "reelix: no video file named (try 'reelix --help')"
told "factor alone" 2 "reelix: no video file named (try 'reelix --help')" /2
told "switches only" 2 "reelix: no video file named (try 'reelix --help')" /FULLSCREEN /4
told "missing file" 1 "reelix: cannot open /nonexistent.avi: No such file or directory" /nonexistent.avi
told "unknown option" 1 "reelix: cannot open --bogus: No such file or directory (try 'reelix --help')" --bogus
told "help after a switch" 1 "reelix: cannot open --help: No such file or directory (try 'reelix --help')" /2 --help
told "a folder" 1 "reelix: cannot open $WORK: it is a folder" "$WORK"
told "not a video" 1 "reelix: cannot open $WORK/letter.avi: not a video reelix can play" "$WORK/letter.avi"
told "control characters" 1 \
    "reelix: cannot open $WORK/two\\x0alines\\x1b[2J.avi: No such file or directory" \
    "$WORK/two"$'\n'"lines"$'\e'"[2J.avi"
told "plays" 0 "" /2 "$WORK/short.avi"
echo PASS
