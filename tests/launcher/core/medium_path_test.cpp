#include "launcher/core/medium_path.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

TEST(MediumPath, WrittenToStayBelow) {
    for (const char* name : {"levels\\gv1", "levels/gv1", "gv1", "levels\\.\\gv1", "levels\\gv1\\", "a..b"})
        EXPECT_TRUE(staysBelow(name)) << name;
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
        EXPECT_FALSE(staysBelow(name)) << name;
}

TEST(MediumPath, LinksAreFollowedToWhereTheyLead) {
    TempDir dir;
    const fs::path cd = dir.path() / "cd";
    writeFile(cd / "levels" / "GV1" / "a.bsp", "a");
    writeFile(dir.path() / "outside" / "secret", "s");
    fs::create_directory_symlink(dir.path() / "outside", cd / "levels" / "away");
    fs::create_directory_symlink("GV1", cd / "levels" / "near");
    fs::create_symlink(dir.path() / "outside" / "secret", cd / "levels" / "GV1" / "readme.txt");
    EXPECT_TRUE(liesWithin(cd / "levels" / "GV1", cd));
    EXPECT_TRUE(liesWithin(cd, cd));
    EXPECT_TRUE(liesWithin(cd / "levels" / "near" / "a.bsp", cd / "")); // a root given with "/"
    EXPECT_FALSE(liesWithin(cd / "levels" / "away", cd));
    EXPECT_FALSE(liesWithin(cd / "levels" / "GV1" / "readme.txt", cd));
    EXPECT_FALSE(liesWithin(dir.path() / "cdx", cd));
    // Resolved as the CD's names are, without regard to case.
    EXPECT_EQ(resolveOnMedium("LEVELS\\gv1", cd), cd / "levels" / "GV1");
    EXPECT_EQ(resolveOnMedium("levels\\near", cd), cd / "levels" / "near");
    EXPECT_THROW(resolveOnMedium("levels\\away", cd), MediumPathError);
    EXPECT_THROW(resolveOnMedium("levels\\..\\..\\outside", cd), MediumPathError);
    EXPECT_THROW(resolveOnMedium((dir.path() / "outside").string(), cd), MediumPathError);
}

} // namespace
