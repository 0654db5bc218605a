// OUTDIR/cd/autorun: the start file a Linux desktop offers to run when the CD is
// mounted. It starts the installed launcher on the CD.
#include "tools/makecd/makecd.h"

namespace fs = std::filesystem;

namespace makecd {
namespace {

// /usr/games is not on every PATH (root's, for one): it is tried by name as well.
constexpr const char* kAutorun = R"SH(#!/bin/sh
# Runs the installed Grimvale launcher on this CD.
cd "$(dirname "$0")" || exit 1
for launcher in grimvale /usr/games/grimvale /usr/local/games/grimvale; do
    if command -v "$launcher" >/dev/null 2>&1; then
        exec "$launcher"
    fi
done
echo "The Grimvale launcher is not installed." >&2
exit 1
)SH";

void writeAutorun(const fs::path& outRoot) {
    const fs::path file = outRoot / "cd" / "autorun";
    writeFile(file, kAutorun);
    fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
}

} // namespace

MAKECD_GENERATOR("autorun", writeAutorun);

} // namespace makecd
