/*
 * Compares the text openFailure gives for files that cannot be played with the exact message
 * expected. The test builds its files in a new temporary folder, works from inside it, and then
 * goes back and deletes it.
 */
#include "videoplayer/core/open_failure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(OpenFailure, GivesTheSystemsReasonElseThatItIsNoVideo) {
    std::string pattern = (fs::temp_directory_path() / "reelix-open-failure-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "letter.avi") << "This is a letter, not a video.\r\n";
    std::ofstream(dir / "-dash.avi") << "RIFF";
    const std::string d = dir.string();
    struct Case {
        std::string file;
        std::string text;
    };
    const Case cases[] = {
        {d + "/missing.avi", "cannot open " + d + "/missing.avi: No such file or directory"},
        {d + "/letter.avi/x.avi", "cannot open " + d + "/letter.avi/x.avi: Not a directory"},
        {d + "/letter.avi", "cannot open " + d + "/letter.avi: not a video reelix can play"},
        {d, "cannot open " + d + ": it is a folder"},
        // Taken for a file because the player reads no such option.
        {"--bogus", "cannot open --bogus: No such file or directory (try 'reelix --help')"},
        {"-dash.avi", "cannot open -dash.avi: not a video reelix can play"},
    };
    // The two names that begin with a dash are relative, so they are looked up in the current
    // folder: --bogus is missing there and gets the hint about --help, while -dash.avi exists and
    // does not.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    for (const Case& c : cases)
        EXPECT_EQ(videoplayer::core::openFailure(c.file), c.text);
    fs::current_path(before);
    fs::remove_all(dir);
}

} // namespace
