#include "common/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* line;
    std::vector<std::string> words;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.line; }
};

class SplitCommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(SplitCommandLine, GivesTheWordsTheProgramWouldSee) {
    EXPECT_EQ(common::splitWindowsCommandLine(GetParam().line), GetParam().words) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLine,
    ::testing::Values(Case{"", {}}, Case{"   \t ", {}}, Case{"setup.exe", {"setup.exe"}},
                      Case{"  setup.exe   /s  ", {"setup.exe", "/s"}},
                      Case{"run.sh a\tb", {"run.sh", "a", "b"}},
                      // Quotes group blanks into one word and disappear.
                      Case{"setup.exe \"C:\\Program Files\\Demo\" /q",
                           {"setup.exe", "C:\\Program Files\\Demo", "/q"}},
                      Case{"x a\"b c\"d", {"x", "ab cd"}},
                      // An empty quoted word is still a word.
                      Case{"x \"\" y", {"x", "", "y"}},
                      // Backslashes are literal unless a quote follows them.
                      Case{"x C:\\dir\\ a\\\\b", {"x", "C:\\dir\\", "a\\\\b"}},
                      // 2n backslashes + quote: n backslashes, the quote opens/closes.
                      Case{"x \"C:\\dir\\\\\" next", {"x", "C:\\dir\\", "next"}},
                      // 2n+1 backslashes + quote: n backslashes and a literal quote.
                      Case{"x a\\\"b", {"x", "a\"b"}}, Case{"x a\\\\\\\"b", {"x", "a\\\"b"}},
                      // Inside quotes "" is one literal quote.
                      Case{"x \"a\"\"b\"", {"x", "a\"b"}},
                      // An unclosed quote runs to the end of the line.
                      Case{"x \"a b", {"x", "a b"}},
                      // The program name: quotes group it, backslashes are never escapes.
                      Case{"\"C:\\My Demo\\run.exe\" -go", {"C:\\My Demo\\run.exe", "-go"}},
                      Case{"C:\\demo\\\" b", {"C:\\demo\\ b"}}, Case{"bin\\\\run.exe", {"bin\\\\run.exe"}}));

} // namespace
