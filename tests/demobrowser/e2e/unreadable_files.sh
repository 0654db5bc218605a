#!/usr/bin/env bash
# The real vantrel with a demo whose description names a device through a relative name
# (picture and icon), a device by its absolute name and a named pipe (detail): the browser
# shows, the demo can be selected with its picture, icon and text left empty, and Escape
# ends the program normally. Reading any of them would never end.
set -euo pipefail
source "$(dirname "$0")/helpers.bash"
shots=$bin/../test-output
mkdir -p "$shots"

demos=$work/demos
mkdir -p "$demos/plain" "$demos/hostile" "$demos/device"
printf '[setup]\r\nappname=Plain\r\nrun=true\r\n' > "$demos/plain/plain.ini"
# From the demo's folder up to the root, then down to /dev/zero, the way a CD names files.
up=$(cd "$demos/hostile" && pwd | sed 's|/[^/]*|..\\|g')
mkfifo "$demos/hostile/detail.txt"
printf '[setup]\r\nappname=Hostile\r\npicture=%sdev\\zero\r\nicon=%sdev\\zero\r\ndetail=detail.txt\r\n' \
    "$up" "$up" > "$demos/hostile/hostile.ini"
printf '[setup]\r\nappname=Device\r\npicture=/dev/zero\r\nicon=/dev/zero\r\ndetail=/dev/zero\r\n' \
    > "$demos/device/device.ini"
ln -sfn "$bin/vantrel" "$demos/vantrel"

(cd "$demos" && exec timeout 60 ./vantrel) &
pid=$!

win=$(wait_browser)

# Every row in turn: showing a demo reads its detail text. Each key moves the selection
# visibly: a browser stuck reading a device stays alive but answers no key.
shot=$shots/demobrowser-unreadable.png
shot_settled "$shot"
for key in Down Down Up End Home; do
    cp "$shot" "$work/before.png"
    xdotool key "$key"
    for _ in $(seq 25); do
        sleep 0.2
        kill -0 "$pid" 2>/dev/null || fail "vantrel ended after $key"
        import -window root "$shot"
        diff=$(compare -metric AE "$work/before.png" "$shot" null: 2>&1 || true)
        [ "${diff%% *}" = 0 ] || break
    done
    [ "${diff%% *}" != 0 ] || fail "the browser did not answer $key"
done

escape_ends_browser
echo "ok"
