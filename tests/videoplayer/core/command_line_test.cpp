/*
 * Runs lists of arguments through parseCommandLine and compares the whole Options result, so a
 * switch that also disturbed another field would fail. The arguments come without the program
 * name. The cases show that order does not matter between switches and file, that switches ignore
 * case, and that the last factor or file wins.
 */
#include "videoplayer/core/command_line.h"

#include <gtest/gtest.h>

namespace {

using videoplayer::core::Options;
using videoplayer::core::parseCommandLine;

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct Case {
    const char* name;
    std::vector<std::string> args;
    Options expected;
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, Parses) {
    EXPECT_EQ(parseCommandLine(GetParam().args), GetParam().expected);
}

// The expected values are factor, full screen and file; with no arguments they are 1, false and an
// empty name. An empty argument still counts as a file: after a.avi it leaves the name empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(Case{"nothing", {}, {1, false, ""}},
                      Case{"fileOnly", {"intro.avi"}, {1, false, "intro.avi"}},
                      Case{"factorAlone", {"/2"}, {2, false, ""}},
                      Case{"switchesOnly", {"/4", "/fullscreen"}, {4, true, ""}},
                      Case{"capitalsFirst", {"/FULLSCREEN", "/3", "a.avi"}, {3, true, "a.avi"}},
                      Case{"fileFirst", {"a.avi", "/fullscreen", "/3"}, {3, true, "a.avi"}},
                      Case{"mixedCase", {"/FullScreen", "b.avi"}, {1, true, "b.avi"}},
                      Case{"lastFactorWins", {"/4", "x.avi", "/2"}, {2, false, "x.avi"}},
                      Case{"lastFileWins", {"first.avi", "/3", "second.avi"}, {3, false, "second.avi"}},
                      // Only these exact switches count; anything else names the file.
                      Case{"unknownFactor", {"/5"}, {1, false, "/5"}},
                      Case{"dashSwitch", {"-2"}, {1, false, "-2"}},
                      Case{"prefixOfSwitch", {"/full"}, {1, false, "/full"}},
                      Case{"switchWithTail", {"/fullscreen2"}, {1, false, "/fullscreen2"}},
                      Case{"spacesKept", {"my video.avi"}, {1, false, "my video.avi"}},
                      Case{"absolutePath", {"/media/cd/INTRO.AVI", "/2"}, {2, false, "/media/cd/INTRO.AVI"}},
                      Case{"nonAsciiName", {"fil\xe9.avi"}, {1, false, "fil\xe9.avi"}},
                      Case{"emptyArgument", {"a.avi", ""}, {1, false, ""}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
