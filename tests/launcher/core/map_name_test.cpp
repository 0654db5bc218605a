/*
 * Checks which map names may reach an engine's start line, and that the others are turned away
 * before anything is made on disk. The same rule is tested at three depths: as a plain yes or no,
 * as an exception whose text can be shown, and inside prepareStart(), which builds the request for
 * the engine.
 */
#include "launcher/core/install/map_name.h"

#include "fixtures.h"
#include "launcher/core/quake/quake_setup.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

TEST(MapName, OnlyPlainFileNamesPass) {
    // Letters of either case, digits and underscores may stand anywhere; a hyphen may not come
    // first.
    for (const char* name : {"gv1", "e1m1", "START", "dm3_x", "a-b", "9", "_"})
        EXPECT_TRUE(install::isPlainMapName(name)) << name;
    // The limit itself still passes; one character more is the last entry of the refused list.
    EXPECT_TRUE(install::isPlainMapName(std::string(install::kMapNameLimit, 'a')));
    // In Quake's console a semicolon or line break starts a new command, and a leading "+" or "-"
    // marks an option on the command line. The entry with a zero byte needs its length of 8 (3 + 1
    // + 4), or the string would end at "gv1", which is allowed.
    const std::string refused[] = {
        "",
        "gv1;echo INJECTED;quit",
        "gv1\nquit",
        "gv1\rquit",
        "gv1 +exec x",
        "gv1\t+exec x",
        "\"gv1\";quit",
        "-gv1",
        "+gv1",
        "gv1.bsp",
        "../id1/gv1",
        "maps/gv1",
        "maps\\gv1",
        "gv1$x",
        std::string("gv1\0quit", 8),
        "gv\xe9",
        std::string(install::kMapNameLimit + 1, 'a'),
    };
    for (const std::string& name : refused)
        EXPECT_FALSE(install::isPlainMapName(name)) << name;
}

TEST(MapName, TheRefusalShowsTheNameOnOneLine) {
    // The exception is caught by hand because its text is examined as well as its type.
    try {
        install::requirePlainMapName("gv1\nquit;\x01", "Harrow Mill");
        FAIL() << "not refused";
    } catch (const install::MapNameError& e) {
        const std::string text = e.what();
        // Control characters appear as \x and two upper-case hex digits, so the line break, value
        // 10, becomes \x0A.
        EXPECT_NE(text.find("gv1\\x0Aquit;\\x01"), std::string::npos) << text;
        EXPECT_NE(text.find("Harrow Mill"), std::string::npos) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    }
    EXPECT_THROW(install::requirePlainMapName(""), install::MapNameError);
    EXPECT_NO_THROW(install::requirePlainMapName("gv1"));
}

// The start line is made in one place for the run screen and --play: a name the store
// holds (edited since, or written by an older launcher) is refused there, nothing made.
TEST(MapName, NoStartLineForAMapNameThatIsNotPlain) {
    TempDir dir;
    quake::QuakeSetup setup;
    // The program file is never created: building the request doesn't need it.
    setup.engine.program = dir.path() / "quakespasm";
    setup.layout.quakeDir = dir.path() / "quake";
    setup.layout.baseDir = setup.layout.quakeDir;
    setup.layout.gameDir = setup.layout.quakeDir / "Grimvale";
    fs::create_directories(setup.layout.quakeDir / "id1");
    EXPECT_THROW(quake::prepareStart(setup, "gv1;echo INJECTED;quit"), install::MapNameError);
    EXPECT_THROW(quake::prepareStart(setup, "gv1 +exec x"), install::MapNameError);
    // This must come before the valid call below, which does create the game folder.
    EXPECT_FALSE(fs::exists(setup.layout.gameDir));
    const common::LaunchRequest request = quake::prepareStart(setup, "gv1");
    EXPECT_EQ(request.arguments.back(), "gv1");
    EXPECT_TRUE(fs::is_directory(setup.layout.gameDir));
}

} // namespace
