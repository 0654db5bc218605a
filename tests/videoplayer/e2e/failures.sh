# Files that cannot be played end the player with one line saying why: a missing file, a text
# file named .avi (also one listing a real video, which must not be followed) within 2 s of the
# start with exit code 1; a file cut in half within 2 s of the end of what could be played, exit
# code 0.
source "$(dirname "$0")/helpers.bash"

# unplayable NAME FILE REASON: shows the empty window (twice 320x240), ends with exit code 1
# and says that FILE cannot be opened, for REASON.
unplayable() {
    local name=$1 file=$2 reason=$3
    note "$name"
    start_player /2 "$file"
    wait_window 5
    geometry "$WINDOW"
    [ "${WIDTH}x$HEIGHT" = 640x480 ] || fail "$name: empty window ${WIDTH}x$HEIGHT, expected 640x480"
    wait_exit 10
    [ "$EXIT_CODE" = 1 ] || fail "$name: exit code $EXIT_CODE, expected 1"
    local said
    said=$(grep -v '^ALSA lib\|pw.conf\|XDG_RUNTIME_DIR' "$WORK/player.err" || true)
    [ "$said" = "reelix: cannot open $file: $reason" ] || fail "$name: stderr was '$said'"
    timely "$name" "the end" "$(elapsed "$STARTED" "$ENDED")" 2.0
}

make_video "$WORK/whole.avi" 2 160x120 cinepak pcm_u8
printf 'This is a letter, not a video.\r\nRegards\r\n' > "$WORK/letter.avi"
printf '%s\n' "$WORK/whole.avi" > "$WORK/list.avi"
size=$(stat -c %s "$WORK/whole.avi")
head -c $((size / 2)) "$WORK/whole.avi" > "$WORK/half.avi"

with_retry unplayable missing "$WORK/no such file.avi" "No such file or directory"
with_retry unplayable text "$WORK/letter.avi" "not a video reelix can play"
with_retry unplayable list "$WORK/list.avi" "not a video reelix can play"

cut_in_half() {
    note "cut in half"
    start_player "$WORK/half.avi"
    wait_window 5
    wait_exit 10
    [ "$EXIT_CODE" = 0 ] || fail "cut in half: exit code $EXIT_CODE, expected 0"
    # About one second of the two could be played.
    timely "cut in half" "the end after the window appeared" "$(elapsed "$MAPPED" "$ENDED")" 3.0
}
with_retry cut_in_half
echo PASS
