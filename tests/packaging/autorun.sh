#!/usr/bin/env bash
# The sample CD's autorun file starts the installed launcher in the CD's folder, from
# wherever the desktop runs it, and says so when there is no launcher.
. "$(dirname "$0")/helpers.bash"
WORK=$(mktemp -d /tmp/grimvale-autorun.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bin/makecd" "$WORK" >/dev/null || fail "makecd"
autorun=$WORK/cd/autorun
[ -x "$autorun" ] || fail "no executable autorun at the CD's root"
head -n1 "$autorun" | grep -qx '#!/bin/sh' || fail "autorun is not a shell script"
sh -n "$autorun" || fail "autorun does not parse"

# A stand-in launcher first on the PATH records where and how it was started.
mkdir "$WORK/bin"
cat >"$WORK/bin/grimvale" <<'STUB'
#!/bin/sh
pwd -P >"$RECORD"
echo "$#" >>"$RECORD"
STUB
chmod +x "$WORK/bin/grimvale"
(cd / && RECORD=$WORK/record PATH=$WORK/bin:/usr/bin:/bin "$autorun") || fail "autorun failed"
[ "$(sed -n 1p "$WORK/record")" = "$(cd "$WORK/cd" && pwd -P)" ] || fail "started in $(sed -n 1p "$WORK/record")"
[ "$(sed -n 2p "$WORK/record")" = 0 ] || fail "started with arguments"
# Through a link to the CD's folder too, as a desktop may name the mount point.
ln -s "$WORK/cd" "$WORK/medium"
(cd / && RECORD=$WORK/record PATH=$WORK/bin:/usr/bin:/bin sh "$WORK/medium/autorun") || fail "autorun via a link"
[ "$(sed -n 1p "$WORK/record")" = "$(cd "$WORK/cd" && pwd -P)" ] || fail "via a link: started elsewhere"

if [ ! -e /usr/games/grimvale ] && [ ! -e /usr/local/games/grimvale ]; then
    status=0
    message=$(cd / && PATH=/usr/bin:/bin "$autorun" 2>&1) || status=$?
    [ "$status" = 1 ] || fail "without a launcher: status $status"
    grep -q 'not installed' <<<"$message" || fail "without a launcher: '$message'"
fi
echo "PASS"
