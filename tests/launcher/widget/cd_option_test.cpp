#include "launcher/app/command_line.h"
#include "launcher/cli/level_commands.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <gtest/gtest.h>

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

// The folder given with --cd is used or refused, never replaced by the CD of the current
// folder (the sample CD here) nor by the one used last.
TEST(CdOption, AFolderThatIsNotTheCdIsRefusedWithOneLine) {
    testsupport::enterSampleCd();
    const fs::path cd = fs::current_path();
    const fs::path root = testsupport::makeTempDir("cd option");
    std::ofstream(root / "a file") << "levels.csv\n";
    fs::create_directories(root / "no catalogue" / "images");
    std::ofstream(root / "no catalogue" / "images" / "fmain.bmp") << "BM";
    struct Case {
        fs::path folder;
        const char* why;
    };
    const Case cases[] = {
        {root / "no such folder", "no such folder"},
        {root / "a file", "not a folder"},
        {root / "no catalogue", "no levels.csv in it"},
    };
    for (const Case& c : cases) {
        LauncherCommand command;
        command.action = LauncherCommand::Action::List;
        command.cdFolder = c.folder;
        CapturedErrors errors;
        EXPECT_EQ(launcher::app::runLevelCommand(command, testsupport::launcherPlaces()),
                  launcher::cli::kCommandFailed)
            << c.folder;
        EXPECT_EQ(errors.text(),
                  "grimvale: --cd " + c.folder.string() + ": " + c.why + " (it is not the Grimvale CD)\n");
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
    EXPECT_EQ(fs::current_path(), copy);
}

} // namespace
