/*
 * Tests how the download folder is found: userDirFrom reads one variable out of the text of a
 * user-dirs.dirs file, and downloadFolderFor chooses between that file, an environment value and
 * the home folder. Both take their inputs as arguments, so the tests never touch the real
 * environment.
 */
#include "common/user_dirs.h"

#include "tests/common/core/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(UserDirs, ReadsTheRestrictedForm) {
    // The last valid assignment wins ($HOME/b over $HOME/a), and the variable's name must match
    // whole. A value counts only when quoted, closed and starting with a slash or with $HOME as a
    // full path part, so $HOMEx is refused.
    const struct {
        const char* text;
        std::optional<fs::path> expected;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n",
         fs::path("/home/ann/Téléchargements")},
        {"XDG_DOWNLOAD_DIR=\"/srv/dl\"\r\n", fs::path("/srv/dl")},
        {"XDG_DOWNLOAD_DIR=\"$HOME/\"\n", fs::path("/home/ann")},
        {"XDG_DOWNLOAD_DIR=\"$HOME\"\n", fs::path("/home/ann")},
        {"  export XDG_DOWNLOAD_DIR=\"$HOME/a\"\nXDG_DOWNLOAD_DIR=\"$HOME/b\"\n", fs::path("/home/ann/b")},
        {"XDG_DOWNLOAD_DIRS=\"/x\"\n# XDG_DOWNLOAD_DIR=\"/y\"\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"$HOMEx/dl\"\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"$XDG_DATA_HOME/dl\"\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=relative\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"dl\"\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"/a\\\"b\"\n", std::nullopt},
        {"XDG_DOWNLOAD_DIR=\"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::userDirFrom(c.text, "XDG_DOWNLOAD_DIR", "/home/ann"), c.expected) << c.text;
    // With no home folder $HOME has nothing to stand for, and the result would not be the user's
    // folder.
    EXPECT_EQ(common::userDirFrom("XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n", "XDG_DOWNLOAD_DIR", ""), std::nullopt);
}

class DownloadFolder : public ScratchFolder {};

TEST_F(DownloadFolder, FromTheFileThenTheVariableThenHome) {
    const fs::path root = folder_;
    fs::create_directories(root / "config");
    fs::create_directories(root / "home" / ".config");
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/From config\"\n";
    std::ofstream(root / "home" / ".config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"/from/home\"\n";
    const std::string home = (root / "home").string();
    // $HOME in the file means the home passed in, not the folder the file lies in.
    EXPECT_EQ(common::downloadFolderFor((root / "config").string(), home, "/from/variable"),
              root / "home" / "From config");
    // An empty configuration folder means .config below the home folder.
    EXPECT_EQ(common::downloadFolderFor("", home, "/from/variable"), fs::path("/from/home"));
    // A configuration folder that is named but holds no file leads on to the variable; the file in
    // home/.config exists here and must not be used.
    EXPECT_EQ(common::downloadFolderFor((root / "none").string(), home, "/from/variable"),
              fs::path("/from/variable"));
    EXPECT_EQ(common::downloadFolderFor((root / "none").string(), home, std::nullopt), root / "home");
    EXPECT_EQ(common::downloadFolderFor("", "", std::nullopt), fs::path());
}

} // namespace
