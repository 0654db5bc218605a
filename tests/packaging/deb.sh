#!/usr/bin/env bash
# The Debian package: lintian finds no error, dpkg -i installs it, the programs run from
# /, and dpkg -r takes away every file it brought. This installs into the real system,
# so it needs root and removes the package whatever happens.
. "$(dirname "$0")/helpers.bash"
[ "$(id -u)" = 0 ] || skip "installs a package into the system: run as root"
for tool in cpack dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || fail "$tool missing"
done
WORK=$(mktemp -d /tmp/grimvale-deb.XXXXXX)
# dpkg ARGS...: dpkg, waiting while another dpkg or apt run holds its lock.
run_dpkg() {
    local i
    for i in $(seq 300); do
        dpkg "$@" >"$WORK/dpkg.out" 2>&1 && return 0
        grep -q 'lock' "$WORK/dpkg.out" || break
        sleep 1
    done
    cat "$WORK/dpkg.out" >&2
    return 1
}
# Set while this test's package is in: a run cut short (a timeout's kill) leaves the mark,
# and the next run takes the package away instead of taking it for the user's own.
MARK=/var/lib/grimvale-package-test.installed
installed=
remove_package() { run_dpkg -r grimvale && rm -f "$MARK"; }
cleanup() {
    [ -n "$installed" ] && remove_package 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
if dpkg-query -W -f='${Status}' grimvale 2>/dev/null | grep -q 'installed'; then
    [ -e "$MARK" ] || skip "a grimvale package not installed by this test is here; not touching it"
    echo "removing the package an interrupted run left"
    remove_package || fail "dpkg -r of the package left behind"
fi

(cd "$BUILD" && cpack --config CPackConfig.cmake -B "$WORK") >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log"; fail "cpack"; }
deb=$(ls "$WORK"/grimvale_"$VERSION"_*.deb 2>/dev/null) || fail "no package in $WORK"
echo "package: $(basename "$deb")"

dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Qt is not among the computed dependencies"
dpkg-deb -f "$deb" Suggests | grep -q 'quakespasm' || fail "quakespasm is not suggested"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 || {
    cat "$WORK/lintian.log"
    fail "lintian reports errors"
}
sed 's/^/lintian: /' "$WORK/lintian.log"

# The package's files in the system's terms (/usr/...), and the folders they go to.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort >"$WORK/contents"
diff -u <(expected_files games | sed 's|^|/usr/|' | sort) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' |
    sed 's|^\./|/|' | sort) || fail "the package's files differ from the list"
while read -r path; do
    [ -d "$path" ] && continue
    [ ! -e "$path" ] || fail "$path exists before the package is installed"
done <"$WORK/contents"

# What lies in the folders the package touches, before and after (caches that dpkg
# triggers rebuild are left out: they change whoever installs an icon or a desktop file).
snapshot() {
    find /usr/games /usr/bin /usr/share/applications /usr/share/metainfo /usr/share/icons/hicolor \
        /usr/share/man/man1 /usr/share/man/man6 /usr/share/doc -not -name '*.cache' 2>/dev/null | sort
}
snapshot >"$WORK/before"

installed=yes
touch "$MARK"
run_dpkg -i "$deb" || fail "dpkg -i"
for program in /usr/games/grimvale /usr/games/vantrel /usr/bin/reelix; do
    got=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version) || fail "$program --version"
    [ "$got" = "$(basename "$program") $VERSION" ] || fail "$program --version says '$got'"
done
(cd / && /usr/games/grimvale --help | grep -q '^Usage: grimvale') || fail "grimvale --help"
status=0
(cd / && /usr/games/grimvale --frob 2>/dev/null) || status=$?
[ "$status" = 2 ] || fail "grimvale --frob ended with $status"
dpkg -L grimvale | sort >"$WORK/listed"
comm -13 "$WORK/listed" "$WORK/contents" | grep . && fail "dpkg -L misses files of the package"

remove_package || fail "dpkg -r"
installed=
left=$(while read -r path; do [ -d "$path" ] || [ ! -e "$path" ] || echo "$path"; done <"$WORK/contents")
[ -z "$left" ] || fail "left behind: $left"
snapshot >"$WORK/after"
diff -u "$WORK/before" "$WORK/after" || fail "the system differs after dpkg -r"
echo "PASS"
