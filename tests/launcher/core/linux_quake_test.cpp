// The search, the install and the uninstall on Quake as Linux players have it.
#include "launcher/core/install/installer.h"
#include "launcher/core/quake/locator.h"
#include "launcher/core/quake/quake_data.h"
#include "launcher/core/quake/quake_setup.h"

#include "common/files.h"
#include "fixtures.h"
#include "launcher/core/settings/settings.h"
#include "pak_fixtures.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

using Strings = std::vector<std::string>;

// Every path the tests use is built below one temporary folder, so a Quake installed on the
// machine doesn't take part. dir must stay the first member: home, places and settings are
// initialised from it, and C++ initialises members in the order they are declared.
class LinuxQuakeTest : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path home = dir.path() / "home";
    // The bin folder is the whole PATH here, and sys is the root under which the system-wide
    // places are looked up.
    UserPlaces places{home, home / ".local/share", dir.path() / "sys", (dir.path() / "bin").string(), ""};
    fs::path settings = dir.path() / "Grimvale.ini";
    RecordingFeedback ui;

    // The paks hold only the text PACK and no list of files, so in the tests that use this helper
    // the edition follows from which paks exist: pak0.pak alone counts as shareware, pak0.pak with
    // pak1.pak as registered. The id1 name is a parameter because its case varies between copies.
    static void quakeData(const fs::path& folder, const std::string& id1, const Strings& paks) {
        fs::create_directories(folder / id1);
        for (const auto& pak : paks)
            writeFile(folder / id1 / pak, "PACK");
    }
    // An engine has to be executable to count, hence the permissions; the script itself is never
    // run here.
    void engineOnPath(const std::string& name) {
        writeFile(dir.path() / "bin" / name, "#!/bin/sh\n");
        fs::permissions(dir.path() / "bin" / name, fs::perms::owner_all);
    }
    // The empty first argument means that no folder is known from this run, so the search starts
    // from the stored one, then tries the known places and then walks the roots.
    std::string search(const std::vector<std::string>& roots) {
        return quake::searchForQuake("", {settings, roots, "", places}, ui);
    }
};

// Both folders hold the registered game, so only the order of the search decides between them.
TEST_F(LinuxQuakeTest, KnownPlacesComeBeforeTheWalk) {
    quakeData(home / "Quake", "id1", {"pak0.pak", "pak1.pak"});
    quakeData(dir.path() / "walked/quake", "id1", {"pak0.pak", "pak1.pak"});
    EXPECT_EQ(search({dir.folder("walked")}), (home / "Quake").string() + "/");
    // The store is opened afresh, which shows that the result reached the settings file and not
    // just the caller.
    EXPECT_EQ(settings::SettingsStore::open(settings).readString("Main", "QuakeDir"),
              (home / "Quake").string() + "/");
    EXPECT_EQ(ui.steps, 2); // no walk
}

TEST_F(LinuxQuakeTest, TheWalkFindsAFolderWithoutQuakeExe) {
    // A folder counts by its id1 with pak0.pak, whatever the case of the names. This one is only
    // shareware, and is taken because nothing better turns up.
    quakeData(dir.path() / "walked/games/Quake", "Id1", {"PAK0.PAK"});
    fs::create_directories(dir.path() / "walked/games/other/id1"); // id1 without pak0: walked on
    EXPECT_EQ(search({dir.folder("walked")}), dir.folder("walked/games/Quake"));
}

TEST_F(LinuxQuakeTest, ARegisteredQuakeFoundByTheWalkWinsOverAKnownSharewareOne) {
    quakeData(home / "quake", "id1", {"pak0.pak"});
    EXPECT_EQ(search({dir.folder("walked")}), (home / "quake").string() + "/"); // shareware, if nothing else
    // The first search stored the shareware folder. It is blanked here, since a remembered folder
    // would be kept without a walk and the registered copy below walked would not be seen.
    settings::SettingsStore store = settings::SettingsStore::open(settings);
    store.writeString("Main", "QuakeDir", "");
    store.release();
    quakeData(dir.path() / "walked/quake", "id1", {"pak0.pak", "pak1.pak"});
    EXPECT_EQ(search({dir.folder("walked")}), dir.folder("walked/quake"));
}

TEST_F(LinuxQuakeTest, RememberedFolderStaysWhileItQualifies) {
    quakeData(home / "Quake", "id1", {"pak0.pak", "pak1.pak"});
    quakeData(dir.path() / "mine", "id1", {"pak0.pak", "pak1.pak"});
    // No roots are given, so the answer can only be the remembered folder or a known place. Both
    // are registered, and the remembered one wins the tie.
    EXPECT_EQ(quake::searchForQuake(dir.folder("mine"), {settings, {}, "", places}, ui), dir.folder("mine"));
    // Without pak0.pak the folder no longer qualifies, even though pak1.pak is still there, and
    // the search falls back to the known places.
    fs::remove(dir.path() / "mine/id1/pak0.pak");
    EXPECT_EQ(quake::searchForQuake(dir.folder("mine"), {settings, {}, "", places}, ui),
              (home / "Quake").string() + "/");
}

// A remembered folder is looked for again when it is no Quake any more, or when the known
// places now hold a better edition; else it is kept, without a walk.
struct RecheckCase {
    const char* what;
    std::string remembered; // below the test's folder; "~" stands for the home
    // It also creates the remembered folder's files: before it runs, that folder is only a text in
    // the settings.
    std::function<void(const fs::path& root, const fs::path& home)> change; // after it was found
    std::string expected;
};

// GoogleTest finds this overload through the argument's namespace and shows the text in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const RecheckCase& c, std::ostream* out) {
    *out << c.what;
}

// WithParamInterface adds the parameter to a fixture that already derives from Test. Being a
// struct keeps pak() public, which the functions in the case table need, as they call it from
// outside the class.
struct RecheckTest : LinuxQuakeTest, ::testing::WithParamInterface<RecheckCase> {
    // Unlike quakeData(), this writes a pak with a list of names, because the cases set a
    // shareware pak0.pak against a re-release one and the file name alone can't tell them apart.
    static void pak(const fs::path& file, const std::vector<std::string>& names) {
        writeFile(file, pakHolding(names));
    }
    // The first two characters are dropped, so "~/quake" becomes the quake folder in the home. A
    // "~" must therefore be followed by "/". Both branches end the text with "/", the form in
    // which the search returns and stores folders.
    std::string at(std::string text) const {
        if (text.starts_with("~"))
            return (home / text.substr(2)).string() + "/";
        return dir.folder(text);
    }
};

const std::string kSteamQuake = "~/.local/share/Steam/steamapps/common/Quake";

TEST_P(RecheckTest, RememberedFolder) {
    const RecheckCase& c = GetParam();
    fs::create_directories(home);
    // The only root stays empty in these cases, so a walk would find nothing and would show up as
    // extra steps.
    fs::create_directories(dir.path() / "walked");
    settings::SettingsStore store = settings::SettingsStore::open(settings);
    store.writeString("Main", "QuakeDir", at(c.remembered));
    store.release();
    c.change(dir.path(), home);
    // Once as the command line and the screens start (from the stored folder), once as a
    // window that found it before (the folder of this run).
    for (const std::string& current : {std::string(), at(c.remembered)}) {
        // A fresh recorder makes the step count start at zero in each pass. By the second pass the
        // store already holds the expected folder, so only the folder passed in is still the old
        // one.
        ui = {};
        EXPECT_EQ(quake::searchForQuake(current, {settings, {dir.folder("walked")}, "", places}, ui),
                  at(c.expected));
        EXPECT_EQ(settings::SettingsStore::open(settings).readString("Main", "QuakeDir"), at(c.expected));
        EXPECT_EQ(ui.steps, 2); // no walk
    }
}

// The tests are named by index because GoogleTest allows only letters, digits and underscores in a
// name, and the case texts have spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Searches, RecheckTest,
    ::testing::Values(
        RecheckCase{"the re-release remembered, the original's Id1 back", kSteamQuake + "/rerelease",
                    [](const fs::path&, const fs::path& home) {
                        fs::path quake = home / ".local/share/Steam/steamapps/common/Quake";
                        RecheckTest::pak(quake / "rerelease/id1/pak0.pak", kRereleasePak0);
                        // The original with both paks ranks above the re-release, so the answer
                        // moves up from the rerelease folder to the Steam folder that holds it.
                        RecheckTest::pak(quake / "Id1/PAK0.PAK", kSharewarePak0);
                        RecheckTest::pak(quake / "Id1/PAK1.PAK", kOriginalPak1);
                    },
                    kSteamQuake},
        RecheckCase{"a shareware remembered, the registered game now in Steam", "~/quake",
                    [](const fs::path&, const fs::path& home) {
                        // The shareware folder is still a valid Quake, yet it gives way: the
                        // re-release ranks higher with its pak0.pak alone.
                        RecheckTest::pak(home / "quake/id1/pak0.pak", kSharewarePak0);
                        fs::path quake = home / ".local/share/Steam/steamapps/common/Quake";
                        RecheckTest::pak(quake / "rerelease/id1/pak0.pak", kRereleasePak0);
                    },
                    kSteamQuake + "/rerelease"},
        RecheckCase{"a shareware remembered outside the known places, the re-release now in them",
                    "games/quake",
                    [](const fs::path& root, const fs::path& home) {
                        RecheckTest::pak(root / "games/quake/id1/pak0.pak", kSharewarePak0);
                        // Both folders hold just id1/pak0.pak, so what the paks contain decides.
                        RecheckTest::pak(home / ".quakespasm/id1/pak0.pak", kRereleasePak0);
                    },
                    "~/.quakespasm"},
        RecheckCase{"the remembered Steam Quake emptied, the re-release still there", kSteamQuake,
                    [](const fs::path&, const fs::path& home) {
                        fs::path quake = home / ".local/share/Steam/steamapps/common/Quake";
                        RecheckTest::pak(quake / "rerelease/id1/pak0.pak", kRereleasePak0);
                        // An Id1 folder without pak0.pak doesn't qualify, so the remembered folder
                        // is given up for the rerelease folder below it.
                        fs::create_directories(quake / "Id1");
                    },
                    kSteamQuake + "/rerelease"},
        RecheckCase{"the shareware remembered and nothing better: kept", "games/quake",
                    [](const fs::path& root, const fs::path& home) {
                        RecheckTest::pak(root / "games/quake/id1/pak0.pak", kSharewarePak0);
                        // An equal edition in a known place is not a better one, so the remembered
                        // folder stays.
                        RecheckTest::pak(home / "Quake/id1/pak0.pak", kSharewarePak0);
                    },
                    "games/quake"},
        RecheckCase{"a registered folder of the user's kept over Steam's", "games/quake",
                    [](const fs::path& root, const fs::path& home) {
                        RecheckTest::pak(root / "games/quake/id1/pak0.pak", kSharewarePak0);
                        RecheckTest::pak(root / "games/quake/id1/pak1.pak", kOriginalPak1);
                        fs::path quake = home / ".local/share/Steam/steamapps/common/Quake";
                        RecheckTest::pak(quake / "Id1/PAK0.PAK", kSharewarePak0);
                        RecheckTest::pak(quake / "Id1/PAK1.PAK", kOriginalPak1);
                    },
                    "games/quake"},
        RecheckCase{"a re-release of the user's kept beside another re-release", "games/quake",
                    [](const fs::path& root, const fs::path& home) {
                        RecheckTest::pak(root / "games/quake/id1/pak0.pak", kRereleasePak0);
                        RecheckTest::pak(
                            home / ".local/share/Steam/steamapps/common/Quake/rerelease/id1/pak0.pak",
                            kRereleasePak0);
                    },
                    "games/quake"},
        RecheckCase{"a quake.exe folder kept as it is", "dos/quake",
                    [](const fs::path& root, const fs::path& home) {
                        // The quake.exe beside id1 is enough to keep this folder, even with a
                        // re-release in a known place.
                        makeQuake(root / "dos/quake");
                        RecheckTest::pak(home / "quake/id1/pak0.pak", kRereleasePak0);
                    },
                    "dos/quake"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(LinuxQuakeTest, AFolderNamedOnTheCommandLineIsRememberedWhenItIsAQuake) {
    fs::create_directories(dir.path() / "notquake/id1");
    // The answer is the error text, and an empty one means that the folder was stored.
    const std::string before = quake::rememberQuakeFolder(settings, (dir.path() / "notquake").string());
    EXPECT_EQ(before,
              "no Quake in " + dir.folder("notquake") + " (id1 with pak0.pak, or quake.exe beside id1)");
    EXPECT_EQ(settings::SettingsStore::open(settings).readString("Main", "QuakeDir"), "");
    quakeData(dir.path() / "mine", "id1", {"pak0.pak", "pak1.pak"});
    // There is no folder x, so this path can't be followed on disk as written. It is shortened as
    // text first, and the short form with its final "/" is what gets stored.
    EXPECT_EQ(quake::rememberQuakeFolder(settings, (dir.path() / "x/../mine").string()), "");
    EXPECT_EQ(settings::SettingsStore::open(settings).readString("Main", "QuakeDir"), dir.folder("mine"));
    EXPECT_EQ(quake::searchForQuake("", {settings, {}, "", places}, ui), dir.folder("mine"));
}

// Adds a small level CD and all that an install needs. setup is built from the members above it
// and must stay below them. Its list of roots is empty, so Quake has to be in a known place.
class LinuxInstallTest : public LinuxQuakeTest {
  protected:
    fs::path cd = dir.path() / "cd";
    RecordingView view;
    catalogue::Catalogue catalogue{folderMedium(cd)};
    std::string currentQuakeDir;
    std::vector<std::string> spaceAskedFor;
    // The last argument answers for free space: it notes which folder was asked about and reports
    // 2 to the power of 40, so no install here fails for lack of room.
    install::InstallSetup setup{
        catalogue, view, ui, currentQuakeDir, {settings, {}, "", places}, [this](const std::string& folder) {
            spaceAskedFor.push_back(folder);
            return std::optional<uint64_t>(uint64_t(1) << 40);
        }};

    void SetUp() override {
        // A CD copied with upper-case names only.
        writeFile(cd / "LEVELS.CSV", "Title,Directory,DirSize,LevelName\r\nKeep,keep,10,keep1\r\n");
        writeFile(cd / "LEVELS" / "KEEP" / "KEEP1.BSP", "bsp");
        writeFile(cd / "LEVELS" / "KEEP" / "TEXTURES" / "Stone.WAD", "wad");
        // The table is asked for in lower case and the row says keep and keep1, while the files
        // are in upper case, so loading and installing work only if case is ignored. A failed
        // assertion in SetUp keeps the test body from running.
        catalogue.loadLevels("levels", settings, view);
        ASSERT_TRUE(catalogue.loaded());
    }
    Strings records() const {
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        Strings out;
        // Records are numbered from File1 without gaps, and a missing key reads as empty. With two
        // files the loop stops at File3.
        for (int n = 1; !store.readString("Keep", "File" + std::to_string(n)).empty(); ++n)
            out.push_back(store.readString("Keep", "File" + std::to_string(n)));
        return out;
    }
};

TEST_F(LinuxInstallTest, SteamQuakeGetsTheLevelInTheOwnBaseInLowerCase) {
    fs::path quake = home / ".local/share/Steam/steamapps/common/Quake";
    quakeData(quake, "Id1", {"PAK0.PAK", "PAK1.PAK"});
    engineOnPath("quakespasm");
    ASSERT_TRUE(install::install(setup, "Keep")) << ui.status();
    fs::path game = places.ownBase() / "grimvale";
    EXPECT_EQ(records(),
              (Strings{(game / "maps/keep1.bsp").string(), (game / "maps/textures/stone.wad").string()}));
    EXPECT_EQ(readFile(game / "maps/keep1.bsp"), "bsp");
    // The own base borrows the game data through links with lower-case names, whose targets keep
    // Steam's spelling.
    EXPECT_EQ(fs::read_symlink(places.ownBase() / "id1/pak1.pak"), quake / "Id1/PAK1.PAK");
    EXPECT_EQ(spaceAskedFor, (Strings{game.string() + "/"}));
    // Nothing was written in Steam's folder.
    std::vector<common::FolderEntry> entries;
    ASSERT_TRUE(common::listFolder(quake, entries));
    // This has to be an ASSERT, since entries[0] below would be out of range in an empty list.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Id1");

    // Uninstalling removes the recorded files and then leaves no File1, which records() reports as
    // an empty list.
    install::uninstall(setup, "Keep");
    EXPECT_FALSE(fs::exists(game / "maps/keep1.bsp"));
    EXPECT_FALSE(fs::exists(game / "maps/textures/stone.wad"));
    EXPECT_TRUE(records().empty());
}

TEST_F(LinuxInstallTest, ASystemQuakeGetsTheLevelInTheEnginesUserFolder) {
    quakeData(places.systemRoot / "usr/share/games/quake", "id1", {"pak0.pak", "pak1.pak"});
    // The engine lies outside the only PATH folder, so it is found through the system root.
    writeFile(places.systemRoot / "usr/games/quakespasm", "#!/bin/sh\n");
    fs::permissions(places.systemRoot / "usr/games/quakespasm", fs::perms::owner_all);
    ASSERT_TRUE(install::install(setup, "Keep")) << ui.status();
    // The system folder is left alone, and the level goes to the folder that this engine keeps in
    // the home.
    EXPECT_EQ(records().front(), (home / ".quakespasm/grimvale/maps/keep1.bsp").string());
    EXPECT_FALSE(fs::exists(places.systemRoot / "usr/share/games/quake/grimvale"));
}

TEST_F(LinuxInstallTest, SharewareIsRefusedPlainly) {
    quakeData(home / "quake", "id1", {"pak0.pak"});
    engineOnPath("quakespasm");
    EXPECT_FALSE(install::install(setup, "Keep"));
    EXPECT_EQ(ui.status(), "Shareware Quake found: add-on levels need the registered game");
    EXPECT_TRUE(records().empty());
    // The refusal comes before anything is made: neither a record nor a game folder is left
    // behind.
    EXPECT_FALSE(fs::exists(home / "quake/Grimvale"));
}

TEST_F(LinuxInstallTest, TheUsersEngineChoiceIsStoredAndDecides) {
    quakeData(home / "quake", "id1", {"pak0.pak", "pak1.pak"});
    engineOnPath("quakespasm");
    engineOnPath("darkplaces");
    // Resolves from the settings file on each call, so a choice stored between two calls takes
    // effect.
    auto chosen = [&] {
        return quake::resolveQuakeSetup((home / "quake").string(), settings, places)->engine.name;
    };
    // With nothing stored, quakespasm is preferred to darkplaces when both are on the PATH.
    EXPECT_EQ(chosen(), "quakespasm");
    quake::storeEngineChoice(settings, (dir.path() / "bin/darkplaces").string());
    EXPECT_EQ(quake::storedEngineChoice(settings), (dir.path() / "bin/darkplaces").string());
    EXPECT_EQ(chosen(), "darkplaces");
}

TEST_F(LinuxInstallTest, AnEngineOptionIsCheckedThenRemembered) {
    engineOnPath("ironwail");
    EXPECT_EQ(quake::rememberEngineChoice(settings, (dir.path() / "missing").string(), places),
              "no Quake engine at '" + (dir.path() / "missing").string() + "'");
    // A refused engine leaves the stored choice as it was, here empty.
    EXPECT_EQ(quake::storedEngineChoice(settings), "");
    // A path is stored in its shortest form, with the detour through ".." taken out.
    EXPECT_EQ(quake::rememberEngineChoice(settings, (dir.path() / "bin/../bin/ironwail").string(), places),
              "");
    EXPECT_EQ(quake::storedEngineChoice(settings), (dir.path() / "bin/ironwail").string());
    EXPECT_EQ(quake::rememberEngineChoice(settings, "ironwail", places),
              ""); // a name stays a name: found on the PATH
    EXPECT_EQ(quake::storedEngineChoice(settings), "ironwail");
    EXPECT_EQ(quake::rememberEngineChoice(settings, "", places), ""); // forgets
    EXPECT_EQ(quake::storedEngineChoice(settings), "");
}

} // namespace
