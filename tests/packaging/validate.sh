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
# The launcher opens a disc image: with none, the entry leaves "--cd=" (search) rather
# than a "--cd" without its value.
grimvale_entry=$SOURCE/packaging/org.corvantis.grimvale.desktop
grep -qx 'Exec=grimvale --cd=%f' "$grimvale_entry" || fail "grimvale Exec line"
types=$(sed -n 's/^MimeType=//p' "$grimvale_entry")
# Each type is the one the shared MIME database gives an .iso or a .cue.
python3 - "$types" <<'PY' || fail "grimvale MimeType line: $types"
import sys
import xml.etree.ElementTree as ET
ns = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
database = ET.parse("/usr/share/mime/packages/freedesktop.org.xml").getroot()
by_glob = {}
for kind in database.findall("m:mime-type", ns):
    for glob in kind.findall("m:glob", ns):
        by_glob.setdefault(glob.get("pattern"), []).append(kind.get("type"))
listed = [t for t in sys.argv[1].split(";") if t]
for pattern in ("*.iso", "*.cue"):
    if not set(by_glob.get(pattern, [])) & set(listed):
        sys.exit("no type of %s listed" % pattern)
unknown = [t for t in listed if not any(t in types for types in by_glob.values())]
if unknown:
    sys.exit("unknown types: %s" % unknown)
PY
# As GLib launches the entry: with a file, and with none (the menu).
if command -v gio >/dev/null; then
    fake=$(mktemp -d)
    trap 'rm -rf "$fake"' EXIT
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/args.part" && mv "%s/args.part" "%s/args"\n' \
        "$fake" "$fake" "$fake" >"$fake/grimvale"
    chmod +x "$fake/grimvale"
    touch "$fake/my disc.iso"
    launched() { # ARGS...: what the launched program got, one argument a line
        rm -f "$fake/args"
        PATH=$fake:$PATH gio launch "$grimvale_entry" "$@" || fail "gio launch $*"
        for _ in $(seq 50); do [ -f "$fake/args" ] && break; sleep 0.1; done
        cat "$fake/args" 2>/dev/null || fail "gio launch $*: the program did not start"
    }
    [ "$(launched "$fake/my disc.iso")" = "--cd=$fake/my disc.iso" ] || fail "opening an image: $(launched "$fake/my disc.iso")"
    [ "$(launched)" = "--cd=" ] || fail "starting from the menu: $(launched)"
fi
for game in grimvale vantrel; do
    grep -qE '^Categories=(.*;)?Game;' "$SOURCE/packaging/org.corvantis.$game.desktop" || fail "$game not in Games"
done

metainfo=$BUILD/packaging/org.corvantis.grimvale.metainfo.xml
out=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) || fail "appstreamcli: $out"
echo "$out"
grep -q "version=\"$VERSION\"" "$metainfo" || fail "metainfo release is not $VERSION"
echo "PASS"
