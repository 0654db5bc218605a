// The install screen driven with crafted catalogues: each gets its message or its safe
// result, and nothing outside the game folder changes.
#include "common/medium/folder_medium.h"
#include "launcher/core/settings/settings.h"
#include "launcher/screens/image_button.h"
#include "launcher/screens/install_screen.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/level_list_box.h"
#include "launcher/screens/main_screen.h"
#include "tests/launcher/widget/reports.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace launcher;
using namespace launcher::screens;

namespace {

// One crafted catalogue and its expected outcome. The row goes under a fixed header as the only
// level, and `files` may prepare the CD's levels folder. A non-empty `report` means the error box
// is expected and `status` is not looked at; with an empty `report` the status line must equal
// `status`.
struct CraftedCase {
    const char* name;
    std::string row; // Title,Directory,DirSize,LevelName,AuthorFile,DescFile,ScreenFile
    // May be null, for rows whose Directory needs nothing laid on the CD.
    std::function<void(const fs::path& levels, const fs::path& outside)> files;
    const char* report; // in the error box; empty: none
    const char* status; // the status line after the install, when no error box
};

// Every entry below `root` with its type, size and time, but the game folder's.
std::string listing(const fs::path& root, const fs::path& game) {
    // Directory iteration has no fixed order, so the lines are sorted in a set; two listings of an
    // unchanged tree then come out as the same string.
    std::set<std::string> lines;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        // The game folder is left out under either spelling of its name. Skipping the entry alone
        // would still descend into it, hence the call that stops the recursion.
        if (it->path() == game || it->path() == game.parent_path() / "grimvale") {
            it.disable_recursion_pending();
            continue;
        }
        // The status of the entry itself, not of what a link points to, so a link put in place of
        // a folder shows as a change of type.
        const auto status = it->symlink_status();
        std::ostringstream line;
        line << it->path().string() << ' ' << int(status.type());
        // Size and time are taken for regular files only. A folder's own time moves when something
        // is created in it, so making the game folder would otherwise count as a change to the
        // Quake folder.
        if (fs::is_regular_file(status))
            line << ' ' << it->file_size() << ' ' << it->last_write_time().time_since_epoch().count();
        lines.insert(line.str());
    }
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

// Lays a plain level folder on the CD, so that a row naming `crafted` as its Directory is judged
// by its other columns and not by a folder that does not exist.
void level(const fs::path& levels, const fs::path&) {
    fs::create_directories(levels / "crafted");
    std::ofstream(levels / "crafted" / "crafted.bsp") << "level";
}

// Directory is counted from the CD's levels folder. With the CD at root/media/cd, the first row
// climbs from levels to cd, to media, to root, and ends in root/outside, a folder that does exist:
// the refusal can't come from a missing path.
const CraftedCase kCases[] = {
    {"Directory above the CD", "Crafted,..\\..\\..\\outside,10,crafted,gv1auth,gv1desc,gv1shot", nullptr,
     "leaves the CD", ""},
    {"absolute Directory", "Crafted,/tmp,10,crafted,gv1auth,gv1desc,gv1shot", nullptr, "leaves the CD", ""},
    {"map name holding ';'", "Crafted,crafted,10,gv1;quit,gv1auth,gv1desc,gv1shot", level,
     "not one Quake can be given", ""},
    {"map name holding ' +exec'", "Crafted,crafted,10,\"gv1 +exec x\",gv1auth,gv1desc,gv1shot", level,
     "not one Quake can be given", ""},
    {"the store's own section as a title", "MAIN,crafted,10,crafted,gv1auth,gv1desc,gv1shot", level,
     "cannot be titled MAIN", ""},
    {"level folder a link off the CD", "Crafted,crafted,10,crafted,gv1auth,gv1desc,gv1shot",
     [](const fs::path& levels, const fs::path& outside) {
         // The link points at the folder that holds secret.txt and crafted.bsp, so following it
         // would find a map of the right name to copy.
         fs::create_directory_symlink(outside, levels / "crafted");
     },
     "leads off the CD", ""},
    {"DirSize beyond any disk", "Crafted,crafted,9223372036854775807,crafted,gv1auth,gv1desc,gv1shot", level,
     "", "Insufficient disk space"},
    {"DirSize no number", "Crafted,crafted,ten,crafted,gv1auth,gv1desc,gv1shot", level,
     "not a valid integer value", ""},
};

class CraftedCatalogue : public ::testing::TestWithParam<CraftedCase> {};

// Builds a CD, an outside folder and a Quake folder under one temporary root, installs the single
// level by a click on the arrow button, then compares the tree around the game folder with its
// listing from before the click.
TEST_P(CraftedCatalogue, InstallGivesItsMessageAndChangesNothingOutsideTheGameFolder) {
    const CraftedCase& c = GetParam();
    testsupport::enterSampleCd();
    testsupport::reports().clear();
    const fs::path root = testsupport::makeTempDir("crafted");
    const fs::path cd = root / "media" / "cd", outside = root / "outside", quake = root / "quake";
    fs::create_directories(cd.parent_path());
    fs::copy(testsupport::sampleRoot() / "cd", cd, fs::copy_options::recursive);
    // Opening for writing empties the copied catalogue, so the crafted row is the only level.
    std::ofstream(cd / "levels.csv") << "Title,Directory,DirSize,LevelName,AuthorFile,DescFile,ScreenFile\r\n"
                                     << c.row << "\r\n";
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "secret";
    std::ofstream(outside / "crafted.bsp") << "map";
    // A null entry in the table becomes an empty std::function, which tests false; calling it
    // would throw.
    if (c.files)
        c.files(cd / "levels", outside);
    fs::create_directories(quake / "id1");
    std::ofstream(quake / "quake.exe") << "#!/bin/sh\n";

    LauncherContext context{testsupport::launcherPlaces(),
                            std::make_shared<common::medium::FolderMedium>(cd)};
    MainScreen main(context, nullptr);
    // Set after MainScreen is built and before InstallScreen is, so the install screen starts with
    // this folder whatever the first constructor left there.
    context.quakeDir = quake.string() + "/";
    InstallScreen install(context);
    // A fixed 2^40 of free space: a DirSize of 10 fits on every machine, while 9223372036854775807
    // (2^63 - 1) does not.
    install.freeSpace = [](const std::string&) {
        return std::optional<std::uint64_t>(std::uint64_t(1) << 40);
    };
    install.show();
    // Must stop the test on failure, since item(0) is used below.
    ASSERT_EQ(install.availableList()->count(), 1);

    const fs::path game = quake / "Grimvale";
    // Taken once the screen is up, so only what the click does can make a difference.
    const std::string before = listing(root, game);
    install.availableList()->item(0)->setSelected(true);
    // As the player does: an error leaves the slot for the error box.
    QTest::mouseClick(install.arrowButton(InstallScreen::InstallSelected), Qt::LeftButton, {}, {10, 10});

    if (*c.report) {
        ASSERT_EQ(testsupport::reports().size(), 1) << testsupport::reports().join("|").toStdString();
        EXPECT_NE(testsupport::reports().front().toStdString().find(c.report), std::string::npos)
            << testsupport::reports().front().toStdString();
    } else {
        EXPECT_TRUE(testsupport::reports().isEmpty()) << testsupport::reports().join("|").toStdString();
    }
    if (!*c.report) {
        EXPECT_EQ(install.statusLine()->text().toStdString(), c.status);
    }
    EXPECT_EQ(install.installedList()->count(), 0);
    EXPECT_EQ(listing(root, game), before);
    // These two exist only in the outside folder; either one among the maps would mean the link
    // had been followed.
    EXPECT_FALSE(fs::exists(game / "maps" / "secret.txt"));
    EXPECT_FALSE(fs::exists(game / "maps" / "crafted.bsp"));
    // Opened anew from the settings file, so it shows what was written there and not what the
    // screen holds in memory.
    auto store = core::settings::SettingsStore::open(context.places.settingsFile);
    EXPECT_EQ(store.sections().size(), 1u); // "Main" alone: nothing recorded
}

// Test names may hold only letters, digits and underscores, which the case names do not keep to,
// so the index is used.
INSTANTIATE_TEST_SUITE_P(Catalogues, CraftedCatalogue, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.index); });

} // namespace
