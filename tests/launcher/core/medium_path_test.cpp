/*
 * Checks that a name read from a CD cannot lead outside it. staysBelow judges the name as text,
 * liesWithin follows links on disk, and resolveOnMedium is expected to refuse by both measures and
 * otherwise return the name as the medium spells it. The last test repeats this on a medium held
 * in memory.
 */
#include "launcher/core/install/medium_path.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

TEST(MediumPath, WrittenToStayBelow) {
    // Dots count as a step up only when they are a whole component, so "a..b" passes.
    for (const char* name : {"levels\\gv1", "levels/gv1", "gv1", "levels\\.\\gv1", "levels\\gv1\\", "a..b"})
        EXPECT_TRUE(install::staysBelow(name)) << name;
    // Strings, not char pointers: the last name holds a NUL, and its length of 17 keeps the
    // "/../.." behind it. Cut at the NUL it would read "levels\gv1", which is accepted above.
    const std::string leaving[] = {
        "..",
        "levels\\..\\..\\outside",
        "../outside",
        "levels/gv1/../../..",
        "/etc",
        "\\etc",
        "\\\\server\\share",
        std::string("levels\\gv1\0/../..", 17),
    };
    for (const std::string& name : leaving)
        EXPECT_FALSE(install::staysBelow(name)) << name;
}

TEST(MediumPath, LinksAreFollowedToWhereTheyLead) {
    TempDir dir;
    const fs::path cd = dir.path() / "cd";
    writeFile(cd / "levels" / "GV1" / "a.bsp", "a");
    writeFile(dir.path() / "outside" / "secret", "s");
    fs::create_directory_symlink(dir.path() / "outside", cd / "levels" / "away");
    // A relative target is read from the link's own folder, so this one stays inside the CD.
    fs::create_directory_symlink("GV1", cd / "levels" / "near");
    fs::create_symlink(dir.path() / "outside" / "secret", cd / "levels" / "GV1" / "readme.txt");
    EXPECT_TRUE(install::liesWithin(cd / "levels" / "GV1", cd));
    EXPECT_TRUE(install::liesWithin(cd, cd));
    EXPECT_TRUE(install::liesWithin(cd / "levels" / "near" / "a.bsp", cd / "")); // a root given with "/"
    EXPECT_FALSE(install::liesWithin(cd / "levels" / "away", cd));
    EXPECT_FALSE(install::liesWithin(cd / "levels" / "GV1" / "readme.txt", cd));
    // "cdx" begins with the text "cd" but is a sibling, so whole components must be compared.
    EXPECT_FALSE(install::liesWithin(dir.path() / "cdx", cd));
    // Resolved as the CD's names are, without regard to case; a name the CD lacks as written.
    const auto medium = folderMedium(cd);
    EXPECT_EQ(install::resolveOnMedium("LEVELS\\gv1", *medium), "levels/GV1");
    EXPECT_EQ(install::resolveOnMedium("levels\\near", *medium), "levels/near");
    EXPECT_EQ(install::resolveOnMedium("levels\\Gone", *medium), "levels/Gone");
    EXPECT_THROW(install::resolveOnMedium("levels\\away", *medium), install::MediumPathError);
    EXPECT_THROW(install::resolveOnMedium("levels\\..\\..\\outside", *medium), install::MediumPathError);
    // The folder exists, so the refusal comes from where it lies and not from its absence.
    EXPECT_THROW(install::resolveOnMedium((dir.path() / "outside").string(), *medium),
                 install::MediumPathError);
}

// A medium with no path on disk has no links: names resolve in it, and those written to
// leave it are refused all the same.
TEST(MediumPath, AMediumWithoutAFolderResolvesItsOwnNames) {
    testsupport::MemoryMedium medium(std::map<std::string, std::string>{{"levels/GV1/a.bsp", "a"}});
    EXPECT_EQ(install::resolveOnMedium("LEVELS\\gv1", medium), "levels/GV1");
    EXPECT_EQ(install::resolveOnMedium("levels\\gone", medium), "levels/gone");
    for (const char* name : {"levels\\..\\..\\outside", "/etc", "\\\\server\\share"})
        EXPECT_THROW(install::resolveOnMedium(name, medium), install::MediumPathError) << name;
}

} // namespace
