/*
 * Feeds command lines to common::answerCommandLine for the launcher, the demo browser and the
 * video player, without starting any of them. The answer() helper captures both output streams and
 * the exit status, where no status means that the program should go on and run. Help and version
 * are checked for the three programs alike by a parameterised test. The tests after that cover the
 * rules that differ: which mistakes a program refuses, and which arguments it lets through in
 * silence.
 */
#include "common/program_start.h"
#include "common/programs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// An empty status means the command line was accepted and the program goes on; a value is the
// status to exit with, 0 after help or version and 2 after a mistake.
struct Answer {
    std::optional<int> status;
    std::string out, err;
};

// The streams are local to each call, so no text carries over from one command line to the next.
Answer answer(const common::ProgramInfo& program, std::vector<std::string> args) {
    std::ostringstream out, err;
    Answer a;
    a.status = common::answerCommandLine(args, program, out, err).exitStatus;
    a.out = out.str();
    a.err = err.str();
    return a;
}

// The parameter is a bare pointer to what functions such as launcher() return by reference, so
// those objects must outlive the registration of the tests.
class EveryProgram : public ::testing::TestWithParam<const common::ProgramInfo*> {};

TEST_P(EveryProgram, PrintsUsageOnStandardOutputForHelp) {
    const Answer a = answer(*GetParam(), {"--help"});
    EXPECT_EQ(a.status, 0);
    // The space after the name makes sure that the whole name matched and not just the start of a
    // longer one.
    EXPECT_TRUE(a.out.starts_with("Usage: " + std::string(GetParam()->name) + " ")) << a.out;
    EXPECT_EQ(a.err, "");
}

TEST_P(EveryProgram, PrintsOneVersionLine) {
    const Answer a = answer(*GetParam(), {"--version"});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, common::versionLine(GetParam()->name) + "\n");
    // The comparison above would hold for any text versionLine returns. This one fixes its form:
    // the name, three numbers joined by dots and a single line break, since the expression has to
    // match the entire output.
    EXPECT_THAT(a.out,
                ::testing::MatchesRegex(std::string(GetParam()->name) + " [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    EXPECT_EQ(a.err, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram,
                         ::testing::Values(&common::programs::launcher(), &common::programs::demoBrowser(),
                                           &common::programs::videoPlayer()));

TEST(LauncherCommandLine, RunsWithNoArguments) {
    const Answer a = answer(common::programs::launcher(), {});
    EXPECT_EQ(a.status, std::nullopt);
    EXPECT_EQ(a.out + a.err, "");
}

// Most rows break a rule between options and not the spelling of one: a title needs --install or
// --uninstall, and --skill and --continue need --play. In "--uninstall --cd /cd" the last word is
// used up as the value of --cd, which leaves no title.
TEST(LauncherCommandLine, RefusesAMistakeInOneLineWithStatusTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--frob"},
             {"-x"},
             {"levels"},
             {"--version=2"},
             {"--install"},                    // no title
             {"--uninstall", "--cd", "/cd"},   // the option's value is no title
             {"--list", "Level"},              // titles only after --install / --uninstall
             {"--list", "--install", "Level"}, // one level command at a time
             {"--play"},                       // --play names its level
             {"--install-all", "--play", "L"},
             {"--list", "--skill", "hard"}, // the skill and continuing are for --play
             {"--continue"},
             {"--install", "L", "--continue"},
             {"--play", "L", "--skill"}, // the skill is missing
             {"--list)\n"},              // a line break in what is quoted
             {"--cd\x1b[2J"}}) {         // a terminal's control sequence
        const Answer a = answer(common::programs::launcher(), args);
        EXPECT_EQ(a.status, 2) << args[0];
        EXPECT_EQ(a.out, "");
        EXPECT_TRUE(a.err.starts_with("grimvale: ")) << a.err;
        // The first line break must also be the last character, so the message is exactly one
        // line. For the row "--list)\n" this means that the break inside the quoted argument may
        // not be printed as it is.
        EXPECT_EQ(a.err.find('\n'), a.err.size() - 1) << a.err;
    }
}

TEST(LauncherCommandLine, LevelCommandsRunWithTheirTitles) {
    // Repeating one command is accepted, as with --play or --list given twice, while the test
    // above refuses two different ones. After "--" a title may begin with dashes, and --skill may
    // come before the --play it belongs to.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--install", "One", "Two, \"Three\""},
                                               {"-i", "One", "--quake=/q"},
                                               {"--uninstall-all", "--cd", "/cd"},
                                               {"--play", "One", "--play", "Two"},
                                               {"--list", "--list"},
                                               {"--install", "--", "--odd title"},
                                               {"--play", "One", "--skill", "hard", "--continue"},
                                               {"--skill=0", "--engine", "/e", "--play", "One"}}) {
        const Answer a = answer(common::programs::launcher(), args);
        // The captured error text is added to the message because it tells which rule refused the
        // row.
        EXPECT_EQ(a.status, std::nullopt) << args[0] << " " << a.err;
        EXPECT_EQ(a.out + a.err, "");
    }
}

TEST(LauncherCommandLine, HelpListsTheOptions) {
    // Uses the short form, which the launcher answers like --help; the video player below lets the
    // same "-h" pass.
    const Answer a = answer(common::programs::launcher(), {"-h"});
    EXPECT_NE(a.out.find("--version"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("GRIMVALE_QUAKE_ROOTS"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("--engine PATH"), std::string::npos) << a.out;
}

TEST(LauncherCommandLine, TakesAnEngineWithItsPath) {
    // The value may follow as its own argument or after '=', and a "flatpak:" name is accepted as
    // well as a file path.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--engine", "/usr/games/quakespasm"},
          {"--engine=flatpak:org.example.Q"}}) {
        const Answer a = answer(common::programs::launcher(), args);
        EXPECT_EQ(a.status, std::nullopt) << args[0];
        EXPECT_EQ(a.out + a.err, "");
    }
    EXPECT_EQ(answer(common::programs::launcher(), {"--engine"}).status, 2); // the path is missing
}

// The player's own switches and file names pass through untouched; only an exact
// --help or --version in first place is answered.
TEST(VideoPlayerCommandLine, LeavesItsOwnArgumentsAlone) {
    // Help counts only in first place and in its exact spelling: "film.avi --help", "--HELP",
    // "--help=1" and "-h" are all left to the player.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{},
                                                                                      {"/2", "film.avi"},
                                                                                      {"--frob"},
                                                                                      {"-x"},
                                                                                      {"film.avi", "--help"},
                                                                                      {"/2", "--version"},
                                                                                      {"--HELP"},
                                                                                      {"--help=1"},
                                                                                      {"-h"}}) {
        const Answer a = answer(common::programs::videoPlayer(), args);
        // One row has no arguments at all, so args[0] may not be read without this check.
        EXPECT_EQ(a.status, std::nullopt) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(a.out + a.err, "");
    }
}

TEST(VideoPlayerCommandLine, AnswersHelpFirstWhateverFollows) {
    const Answer a = answer(common::programs::videoPlayer(), {"--help", "film.avi"});
    EXPECT_EQ(a.status, 0);
    EXPECT_NE(a.out.find("/fullscreen"), std::string::npos) << a.out;
}

// The demos as one argument, a folder or a disc image, or as --demos; not both.
TEST(DemoBrowserCommandLine, TakesOneFolderOrImage) {
    // err is compared as a whole, so a change to the wording or to the hint at its end has to be
    // made here too.
    struct Case {
        std::vector<std::string> args;
        std::optional<int> status;
        std::string err;
    };
    // A single operand stands for the demos. "b.iso" is refused as the second one, and "a.iso"
    // after --demos because the demos were already given; --cd is separate and may be combined
    // with --demos.
    const Case cases[] = {
        {{"disc.iso"}, std::nullopt, ""},
        {{"--cd", "disc.cue", "--demos=/d"}, std::nullopt, ""},
        {{"a.iso", "b.iso"}, 2, "vantrel: unexpected argument 'b.iso' (try 'vantrel --help')\n"},
        {{"--demos", "/d", "a.iso"},
         2,
         "vantrel: give the demos as --demos or as an argument, not both (try 'vantrel --help')\n"},
    };
    for (const Case& c : cases) {
        const Answer a = answer(common::programs::demoBrowser(), c.args);
        EXPECT_EQ(a.status, c.status) << c.args[0];
        EXPECT_EQ(a.err, c.err);
    }
    EXPECT_NE(answer(common::programs::demoBrowser(), {"--help"}).out.find("--demos DIR|IMAGE"),
              std::string::npos);
}

} // namespace
