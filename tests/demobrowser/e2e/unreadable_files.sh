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

# Every row in turn: showing a demo reads its detail text.
for key in Home Down Down Up End; do
    xdotool key "$key"
    sleep 0.3
    kill -0 "$pid" 2>/dev/null || fail "vantrel ended after $key"
done
import -window root "$shots/demobrowser-unreadable.png"

escape_ends_browser
echo "ok"
