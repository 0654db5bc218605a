#include "demobrowser/core/startup.h"

#include "tests/demobrowser/fixture.h"

#include <gtest/gtest.h>

namespace {

using demobrowser::core::programFolder;

TEST(ProgramFolder, IsThePartUpToTheLastSlash) {
    EXPECT_EQ(programFolder("/media/cd/demos/vantrel"), "/media/cd/demos/");
    EXPECT_EQ(programFolder("./vantrel"), "./");
    EXPECT_EQ(programFolder("/vantrel"), "/");
    EXPECT_EQ(programFolder("vantrel"), "");
    EXPECT_EQ(programFolder(""), "");
}

TEST(EnterProgramFolder, MakesItCurrentOrLeavesTheCurrentFolder) {
    demobrowser::test::TempDir dir;
    const auto before = std::filesystem::current_path();
    demobrowser::core::enterProgramFolder("vantrel");
    EXPECT_EQ(std::filesystem::current_path(), before);
    demobrowser::core::enterProgramFolder((dir.path() / "missing" / "vantrel").string());
    EXPECT_EQ(std::filesystem::current_path(), before);
    demobrowser::core::enterProgramFolder((dir.path() / "vantrel").string());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.path()));
    std::filesystem::current_path(before);
}

} // namespace
