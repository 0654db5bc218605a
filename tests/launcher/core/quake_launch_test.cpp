/*
 * Checks the request built to start Quake from its own folder: the program found there, the order
 * of the arguments and the working folder, both with a map name and without one.
 */
#include "launcher/core/quake/quake_launch.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

using Strings = std::vector<std::string>;

TEST(QuakeLaunch, GameFolderAndMapInTheQuakeFolder) {
    TempDir dir;
    // Written in capitals and expected back in capitals: the request carries the spelling found on
    // disk, not the one asked for.
    writeFile(dir.path() / "QUAKE.EXE", "");
    common::LaunchRequest request = quake::quakeLaunch(dir.folder(), "gv1", {"-window"});
    EXPECT_EQ(request.program, dir.path() / "QUAKE.EXE");
    EXPECT_EQ(request.arguments, (Strings{"-game", "grimvale", "-window", "+map", "gv1"}));
    EXPECT_EQ(request.workingFolder, fs::path(dir.folder()));
}

TEST(QuakeLaunch, NoMapNameGivesNoMapArguments) {
    TempDir dir;
    common::LaunchRequest request = quake::quakeLaunch(dir.folder(), "");
    EXPECT_EQ(request.program,
              fs::path(dir.folder()) / "quake.exe"); // the name asked for, when none is there
    EXPECT_EQ(request.arguments, (Strings{"-game", "grimvale"}));
}

} // namespace
