#!/usr/bin/env bash
# The desktop entries and the launcher's AppStream file pass their validators.
. "$(dirname "$0")/helpers.bash"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (desktop-file-utils)"
command -v appstreamcli >/dev/null || fail "appstreamcli missing (appstream)"

for entry in "$SOURCE"/packaging/*.desktop; do
    out=$(desktop-file-validate "$entry" 2>&1) || fail "$entry: $out"
    # Hints are advice; anything else it prints is a problem.
    if grep -v ': hint: ' <<<"$out" | grep -q .; then fail "$entry: $out"; fi
done
grep -qx 'Exec=reelix %f' "$SOURCE/packaging/org.corvantis.reelix.desktop" || fail "reelix Exec line"
grep -qx 'MimeType=video/x-msvideo;video/avi;' "$SOURCE/packaging/org.corvantis.reelix.desktop" ||
    fail "reelix MimeType line"
for game in grimvale vantrel; do
    grep -qE '^Categories=(.*;)?Game;' "$SOURCE/packaging/org.corvantis.$game.desktop" || fail "$game not in Games"
done

metainfo=$BUILD/packaging/org.corvantis.grimvale.metainfo.xml
out=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) || fail "appstreamcli: $out"
echo "$out"
grep -q "version=\"$VERSION\"" "$metainfo" || fail "metainfo release is not $VERSION"
echo "PASS"
