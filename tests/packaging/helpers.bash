# Shared by the packaging scripts: source it with the build folder as $1.
set -euo pipefail
BUILD=$1
SOURCE=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ -n "$VERSION" ] || fail "no project version in $BUILD/CMakeCache.txt"

# The files of a plain install below PREFIX, with the games in GAMES (bin or games).
expected_files() {
    local games=$1 size program
    printf '%s\n' "$games/grimvale" "$games/vantrel" bin/reelix \
        share/applications/org.corvantis.grimvale.desktop share/applications/org.corvantis.vantrel.desktop \
        share/applications/org.corvantis.reelix.desktop share/metainfo/org.corvantis.grimvale.metainfo.xml \
        share/man/man6/grimvale.6.gz share/man/man6/vantrel.6.gz share/man/man1/reelix.1.gz \
        share/doc/grimvale/copyright share/doc/grimvale/changelog.gz
    for program in grimvale vantrel reelix; do
        echo "share/icons/hicolor/scalable/apps/$program.svg"
        for size in 16 24 32 48 64 128 256; do
            echo "share/icons/hicolor/${size}x$size/apps/$program.png"
        done
    done
}

# check_man_page FILE.gz: renders without a single warning.
check_man_page() {
    local warnings
    warnings=$(zcat "$1" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1) || fail "$1 does not render"
    [ -z "$warnings" ] || fail "$1: $warnings"
    zcat "$1" | grep -q '^\.SH EXIT STATUS' || fail "$1 has no exit statuses"
}
