/*
 * Runs common::parseArguments and common::describeOptions against a small table with one option
 * that takes a value and one that does not. Each command line is a Case row with the expected
 * outcome, options, operands and error, and one parameterised test compares all four. The help
 * text is checked separately as one exact string.
 */
#include "common/program_options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using common::ParsedArguments;
using Outcome = ParsedArguments::Outcome;

// A table like a program's that has grown a value option and a flag.
constexpr std::array<common::OptionSpec, 2> kOptions = {{
    {"cd", 'c', "DIR", "read the CD from DIR"},
    {"quiet", 'q', {}, "no sound"},
}};

// The trailing fields default to empty, so a row names only what it expects beyond its arguments
// and outcome. A field left out is still compared, and must then be empty in the result.
struct Case {
    std::vector<std::string> args;
    Outcome outcome;
    std::vector<ParsedArguments::Option> options = {};
    std::vector<std::string> operands = {};
    std::string error = {};
    // GoogleTest finds this friend through the type of its argument and prints a failing row with
    // it. The quotes keep spaces and empty arguments visible.
    friend void PrintTo(const Case& c, std::ostream* os) {
        for (const auto& a : c.args)
            *os << "'" << a << "' ";
    }
};

class ParseArguments : public ::testing::TestWithParam<Case> {};

TEST_P(ParseArguments, ReadsTheCommandLine) {
    const Case& c = GetParam();
    const ParsedArguments parsed = common::parseArguments(c.args, kOptions);
    EXPECT_EQ(parsed.outcome, c.outcome);
    // Compared after a mistake too: "-qx" fails at x, with quiet already recorded.
    EXPECT_EQ(parsed.options, c.options);
    EXPECT_EQ(parsed.operands, c.operands);
    EXPECT_EQ(parsed.error, c.error);
}

// A value option takes whatever comes next, even "--help". In "-qc dir", q needs no value, so
// reading moves on to c, which has no letters left and takes the next argument; in "-cdir" the
// rest of the word is the value. "--cd=" gives an empty value and is no mistake, while a bare
// "--cd" is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseArguments,
    ::testing::Values(Case{{}, Outcome::Run}, Case{{"--help"}, Outcome::Help}, Case{{"-h"}, Outcome::Help},
                      Case{{"--version"}, Outcome::Version},
                      // Reading stops at the first answer or mistake, in the order given.
                      Case{{"--version", "--frob"}, Outcome::Version},
                      Case{{"--frob", "--help"}, Outcome::Error, {}, {}, "unknown option '--frob'"},
                      Case{{"-x"}, Outcome::Error, {}, {}, "unknown option '-x'"},
                      Case{{"-qx"}, Outcome::Error, {{"quiet", ""}}, {}, "unknown option '-x'"},
                      Case{{"--help=yes"}, Outcome::Error, {}, {}, "option '--help' takes no value"},
                      Case{{"--hel"}, Outcome::Error, {}, {}, "unknown option '--hel'"},
                      Case{{"--HELP"}, Outcome::Error, {}, {}, "unknown option '--HELP'"},
                      // Values: after '=', as the next argument, or glued to the letter.
                      Case{{"--cd=/media/cd"}, Outcome::Run, {{"cd", "/media/cd"}}},
                      Case{{"--cd", "/media/cd"}, Outcome::Run, {{"cd", "/media/cd"}}},
                      Case{{"--cd="}, Outcome::Run, {{"cd", ""}}},
                      Case{{"--cd", "--help"}, Outcome::Run, {{"cd", "--help"}}},
                      Case{{"-qc", "dir"}, Outcome::Run, {{"quiet", ""}, {"cd", "dir"}}},
                      Case{{"-cdir"}, Outcome::Run, {{"cd", "dir"}}},
                      Case{{"--cd"}, Outcome::Error, {}, {}, "option '--cd' needs a value (DIR)"},
                      Case{{"-c"}, Outcome::Error, {}, {}, "option '-c' needs a value (DIR)"},
                      // Operands, a lone dash, and everything after "--".
                      Case{{"a", "-", "b"}, Outcome::Run, {}, {"a", "-", "b"}},
                      Case{{"-q", "--", "--help", "-x"}, Outcome::Run, {{"quiet", ""}}, {"--help", "-x"}},
                      Case{{"/2", "film.avi"}, Outcome::Run, {}, {"/2", "film.avi"}}));

// "--version" is the longest entry with 9 characters and is followed by two spaces; the others are
// padded to the same column, so "--cd DIR" gets three. Having no letter, --version has blanks
// where the others have "-h, ".
TEST(DescribeOptions, ListsTheStandardOptionsThenTheTableAligned) {
    EXPECT_EQ(common::describeOptions(kOptions), "Options:\n"
                                                 "  -h, --help     show this help and exit\n"
                                                 "      --version  show the version and exit\n"
                                                 "  -c, --cd DIR   read the CD from DIR\n"
                                                 "  -q, --quiet    no sound\n");
}

} // namespace
