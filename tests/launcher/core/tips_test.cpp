#include "launcher/core/documents/tips.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <fstream>

using launcher::core::documents::chooseTipIn;

namespace {

// Three lines of 100 bytes each, line ends included.
std::string workedExample() {
    std::string out;
    for (char c : {'A', 'B', 'C'})
        out += std::string(98, c) + "\r\n";
    return out;
}

TEST(chooseTip, WorkedExample) {
    const std::string file = workedExample();
    ASSERT_EQ(file.size(), 300u);
    struct Case {
        double r;
        char line;
    } cases[] = {{1e-9, 'A'}, {0.25, 'A'}, {0.5, 'A'}, {0.5000001, 'B'}, {0.75, 'B'}, {0.999999, 'B'}};
    for (const auto& c : cases)
        EXPECT_EQ(chooseTipIn(file, c.r), std::string(98, c.line)) << c.r;
}

TEST(chooseTip, ZeroGivesTheEmptyText) {
    EXPECT_EQ(chooseTipIn(workedExample(), 0.0), "");
}

TEST(chooseTip, ExactMultipleOf128AndOneMoreBehaveAlike) {
    // 256 bytes: a 200-byte line then a 54-byte line; B = 2 for 256 and 257 bytes.
    std::string file = std::string(198, 'x') + "\r\n" + std::string(54, 'y') + "\r\n";
    ASSERT_EQ(file.size(), 256u);
    EXPECT_EQ(chooseTipIn(file, 0.99), std::string(198, 'x')); // byte 128 is in the first line
    EXPECT_EQ(chooseTipIn(file + "z", 0.99), std::string(198, 'x'));
}

TEST(chooseTip, LineFeedCheckTouchesTheNextBlock) {
    // The carriage return is byte 127, its line feed byte 128: that line touches block 2.
    std::string file = std::string(127, 'a') + "\r\n" + std::string(125, 'b') + "\r\n";
    ASSERT_EQ(file.size(), 256u);
    EXPECT_EQ(chooseTipIn(file, 0.9), std::string(127, 'a'));
    // One byte earlier the line end stays inside block 1 and byte 128 starts the next line.
    std::string earlier = std::string(126, 'a') + "\r\n" + std::string(126, 'b') + "\r\n";
    EXPECT_EQ(chooseTipIn(earlier, 0.9), std::string(126, 'b'));
}

TEST(chooseTip, EmptyLineHoldingABlockStartCanBeShown) {
    std::string file = std::string(126, 'a') + "\r\n" + "\r\n" + std::string(200, 'c') + "\r\n";
    // Byte 128 is the empty line's carriage return.
    EXPECT_EQ(chooseTipIn(file, 0.9), "");
}

TEST(chooseTip, LineFeedOnlyFileIsOneLine) {
    std::string file;
    for (int i = 0; i < 10; ++i)
        file += "tip number " + std::to_string(i) + " is long enough to matter\n";
    std::string upToCtrlZ = file;
    file += '\x1a';
    file += "never read";
    for (double r : {0.1, 0.5, 0.99})
        EXPECT_EQ(chooseTipIn(file, r), upToCtrlZ);
}

TEST(chooseTip, CtrlZBeforeThePointEndsTheSearch) {
    std::string file = "first\r\n\x1a" + std::string(400, 'x');
    EXPECT_EQ(chooseTipIn(file, 0.99), "first");
}

TEST(chooseTip, FileUnder128BytesShowsItsFirstLine) {
    EXPECT_EQ(chooseTipIn("only tip\r\nsecond\r\n", 0.7), "only tip");
    EXPECT_EQ(chooseTipIn("", 0.7), "");
}

// The tips file of the medium, found without regard to case; what is missing says which
// part, from a folder and from a medium with no path on disk alike.
TEST(chooseTip, ReadsTheMediumsFileAndTellsWhatIsMissing) {
    using namespace launcher::core::testing;
    TempDir with, withoutFile, withoutFolder;
    writeFile(with.path() / "TEXT" / "Tips.txt", "first tip\r\n");
    writeFile(withoutFile.path() / "text" / "other.txt", "");
    writeFile(withoutFolder.path() / "levels.csv", "");
    struct Case {
        const fs::path* cd;
        const char* outcome;
    };
    for (auto kind : {MediumKind::folder, MediumKind::memory})
        for (const auto& c : {Case{&with.path(), "first tip"}, Case{&withoutFile.path(), "File not found"},
                              Case{&withoutFolder.path(), "Invalid filename"}}) {
            SCOPED_TRACE(c.cd->string() + (kind == MediumKind::folder ? " folder" : " memory"));
            std::string outcome;
            try {
                outcome = launcher::core::documents::chooseTip(0.5, *mediumOf(*c.cd, kind));
            } catch (const launcher::core::documents::TipsError& e) {
                outcome = e.what();
            }
            EXPECT_EQ(outcome, c.outcome);
        }
}

TEST(chooseTip, RandomFractionStaysBelowOne) {
    launcher::core::documents::randomizeFromClock();
    for (int i = 0; i < 10000; ++i) {
        double r = launcher::core::documents::randomFraction();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

} // namespace
