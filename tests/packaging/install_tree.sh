#!/usr/bin/env bash
# cmake --install into a scratch prefix: exactly the expected files, manual pages that
# render, programs that answer --version from anywhere.
. "$(dirname "$0")/helpers.bash"
PREFIX=$(mktemp -d /tmp/grimvale-install.XXXXXX)
trap 'rm -rf "$PREFIX"' EXIT

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || fail "cmake --install"
diff -u <(expected_files bin | sort) <(cd "$PREFIX" && find . -type f -printf '%P\n' -o -type l -printf '%P\n' | sort) ||
    fail "the installed files differ from the list"

for program in grimvale vantrel reelix; do
    [ -x "$PREFIX/bin/$program" ] || fail "$program is not executable"
    got=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY "$PREFIX/bin/$program" --version) || fail "$program --version"
    [ "$got" = "$program $VERSION" ] || fail "$program --version says '$got'"
done
for page in "$PREFIX"/share/man/man*/*.gz; do
    check_man_page "$page"
done
for size in 16 24 32 48 64 128 256; do
    for program in grimvale vantrel reelix; do
        got=$(identify -format '%wx%h' "$PREFIX/share/icons/hicolor/${size}x$size/apps/$program.png")
        [ "$got" = "${size}x$size" ] || fail "$program icon at $size is $got"
    done
done
echo "PASS"
