#include "launcher/app/command_line.h"
#include "launcher/cli/level_commands.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;
using launcher::app::LauncherCommand;

namespace {

// Standard error of the code under test, for as long as it lives.
class CapturedErrors {
  public:
    CapturedErrors() : saved_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(saved_); }
    std::string text() const { return text_.str(); }

  private:
    std::ostringstream text_;
    std::streambuf* saved_;
};

// The folder or image given with --cd is used or refused, never replaced by the CD of the
// current folder (the sample CD here) nor by the one used last. A file is taken for an
// image, refused with the one line that says what is wrong with it.
TEST(CdOption, AFolderThatIsNotTheCdIsRefusedWithOneLine) {
    testsupport::enterSampleCd();
    const fs::path cd = fs::current_path();
    const fs::path root = testsupport::makeTempDir("cd option");
    std::ofstream(root / "a file") << "levels.csv\n";
    fs::create_directories(root / "no catalogue" / "images");
    std::ofstream(root / "no catalogue" / "images" / "fmain.bmp") << "BM";
    struct Case {
        fs::path folder;
        std::string line; // the start of the one line on standard error
    };
    auto refused = [](const fs::path& folder, const char* why) {
        return "grimvale: --cd " + folder.string() + ": " + why + " (it is not the Grimvale CD)\n";
    };
    const Case cases[] = {
        {root / "no such folder", refused(root / "no such folder", "no such folder")},
        {root / "no catalogue", refused(root / "no catalogue", "no levels.csv in it")},
        {root / "a file", "grimvale: --cd " + (root / "a file").string() + ": "},
        {root / "missing.iso",
         "grimvale: --cd " + (root / "missing.iso").string() + ": no such file or folder\n"},
    };
    for (const Case& c : cases) {
        LauncherCommand command;
        command.action = LauncherCommand::Action::List;
        command.cdFolder = c.folder;
        CapturedErrors errors;
        EXPECT_EQ(launcher::app::runLevelCommand(command, testsupport::launcherPlaces()),
                  launcher::cli::kCommandFailed)
            << c.folder;
        const std::string line = errors.text();
        EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_EQ(line.back(), '\n');
        EXPECT_EQ(fs::current_path(), cd) << "the refused folder was entered";
    }
}

TEST(CdOption, AFolderThatIsTheCdWinsOverTheCurrentOne) {
    testsupport::enterSampleCd();
    const fs::path copy = testsupport::makeTempDir("cd copy") / "GRIMVALE";
    fs::copy(fs::current_path(), copy, fs::copy_options::recursive);
    std::ofstream(copy / "levels.csv", std::ios::app) << "\"Only In The Copy\",oc,10,oc1,,,\r\n";
    LauncherCommand command;
    command.action = LauncherCommand::Action::List;
    command.cdFolder = copy;
    std::ostringstream listed;
    std::streambuf* saved = std::cout.rdbuf(listed.rdbuf());
    const int status = launcher::app::runLevelCommand(command, testsupport::launcherPlaces());
    std::cout.rdbuf(saved);
    EXPECT_EQ(status, launcher::cli::kCommandDone);
    EXPECT_NE(listed.str().find("Only In The Copy\tavailable\toc1\n"), std::string::npos) << listed.str();
    // Read where it is, not entered; remembered for the next start.
    EXPECT_NE(fs::current_path(), copy);
    EXPECT_EQ(launcher::core::settings::SettingsStore::open(testsupport::launcherPlaces().settingsFile)
                  .readString("Main", "CdFolder"),
              copy.string());
}

} // namespace
