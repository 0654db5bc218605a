// Quake as Linux players have it: found where Steam, a distribution, an engine or the
// player put it, started with the engine at hand, the levels put where that engine reads.
#include "launcher/core/quake/engine_choice.h"
#include "launcher/core/quake/engine_launch.h"
#include "launcher/core/quake/game_layout.h"
#include "launcher/core/quake/quake_data.h"

#include "common/files.h"
#include "fixtures.h"
#include "launcher/core/quake/quake_setup.h"
#include "pak_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

// A home, a system root and a PATH of their own for every case.
struct Machine {
    // Must stay above places: members are initialised in the order they are declared, and the
    // initialiser of places reads dir.path().
    TempDir dir;
    // In order: the home, the data home, the system root, the PATH and the engine named for this
    // run. The PATH is the one folder bin, so engines installed on the real machine are not picked
    // up through it. The empty last field means that no engine is named for the run. Nothing here
    // is made on disk yet; a case makes what it needs.
    UserPlaces places{dir.path() / "home", dir.path() / "home/.local/share", dir.path() / "sys",
                      (dir.path() / "bin").string(), ""};

    fs::path home(const std::string& sub) const { return places.home / sub; }
    fs::path sys(const std::string& sub) const { return places.systemRoot / sub; }

    // An id1 holding the given files (each a few bytes).
    static void quakeData(const fs::path& folder, const std::string& id1, std::vector<std::string> paks) {
        // The folder is made even when the list of paks is empty. The paks written below are the
        // four letters PACK with no directory behind them, so for these cases the edition can come
        // from the file names alone: pak0 with pak1 gives registered, pak0 alone gives shareware.
        fs::create_directories(folder / id1);
        for (const auto& pak : paks)
            writeFile(folder / id1 / pak, "PACK");
    }
    // A pak file holding the named files.
    static void pak(const fs::path& file, const std::vector<std::string>& names) {
        // Unlike the paks of quakeData, this one has a real directory that can be read, so the
        // edition can be told from the names inside it. The callers make no parent folders first
        // and rely on writeFile for them.
        writeFile(file, pakHolding(names));
    }
    // The bytes matter as much as the name: the default is a script and stands for a native
    // program, while the cases that pass "MZ" get a Windows program, which is expected to run
    // through wine.
    static void program(const fs::path& file, const std::string& bytes = "#!/bin/sh\n") {
        writeFile(file, bytes);
        // Sets read, write and execute for the owner, since a plain written file would not count
        // as a program to be started.
        fs::permissions(file, fs::perms::owner_all);
    }
    void onPath(const std::string& name) const { program(dir.path() / "bin" / name); }
    // Two things make a Flatpak engine usable here: the folder current under the application's
    // name in the data home, and the flatpak command itself on the PATH, which becomes the program
    // of the launch request.
    void flatpakApp(const std::string& app) const {
        fs::create_directories(places.dataHome / "flatpak/app" / app / "current");
        onPath("flatpak");
    }
    // A second library listed by the first root's libraryfolders.vdf.
    fs::path steamLibrary(const std::string& name) const {
        // The first root is Steam's usual place in the home and holds the list; the library lies
        // elsewhere in the temporary folder, so it can be reached by way of that list and not by a
        // known path.
        fs::path root = home(".local/share/Steam"), library = dir.path() / name;
        fs::create_directories(root / "steamapps");
        fs::create_directories(library / "steamapps/common");
        // The quoted keys and nested braces follow Steam's text format: entry "0" is the root
        // itself and entry "1" the second library, so a reader that stops after the first entry
        // misses the Quake in the library.
        writeFile(root / "steamapps/libraryfolders.vdf",
                  "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + root.string() +
                      "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.string() + "\"\n\t}\n}\n");
        // The library's root is returned, not its steamapps/common, so callers add
        // "steamapps/common/Quake" themselves.
        return library;
    }
};

// One machine and what must come of it, in the order the test asks: the folder found, its edition,
// the engine chosen, the place of the levels and the command. The cases fill it by position, so a
// field added or moved here shifts their values.
struct TreeCase {
    const char* what;
    // Runs against a fresh Machine once the home folder exists, and puts the Quake data and the
    // engines on it.
    std::function<void(Machine&)> build;
    std::string storedChoice; // the engine the user chose, "$R" standing for the machine's root
    // Expected; "$R" stands for the machine's root folder.
    std::string folder;
    quake::QuakeEdition edition;
    std::string engine;
    // quakeFolder puts the levels beside id1, userFolder in the engine's own folder in the home,
    // and ownBase in a base folder kept by the launcher that links to the paks.
    quake::GameLayout::Place place;
    std::string gameDir;
    std::vector<std::string> command; // program and arguments
    std::string workingFolder;
};

// Replaces "$R" wherever it stands, not just at the front: "--filesystem=$R/home/Quake:ro" with
// the root /tmp/x becomes "--filesystem=/tmp/x/home/Quake:ro". The search begins again from the
// start after a replacement, so it would not end if the root's own path held "$R".
std::string expand(std::string text, const fs::path& root) {
    for (size_t at; (at = text.find("$R")) != std::string::npos;)
        text.replace(at, 2, root.string());
    return text;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TreeCase. Without it a failing case would be shown as raw bytes instead of its description.
void PrintTo(const TreeCase& c, std::ostream* out) {
    *out << c.what;
}

class QuakeTrees : public ::testing::TestWithParam<TreeCase> {};

// Follows one start from end to end, with the result of a step fed to the next: the folder found
// goes to the engine choice, both go to the layout, and the layout goes to the launch request. The
// layout is only planned, never prepared, so gameDir is compared as a path and need not exist.
TEST_P(QuakeTrees, FoundStartedAndFilledAsTheEngineNeeds) {
    const TreeCase& c = GetParam();
    Machine m;
    fs::create_directories(m.places.home);
    c.build(m);
    const fs::path& root = m.dir.path();

    // Asserted rather than expected, because the lines below read through the optional and must
    // not run when it is empty.
    std::optional<quake::FoundQuake> found = quake::probeKnownPlaces(m.places);
    ASSERT_TRUE(found);
    // The folder found ends in "/", while the base folder in the command and the working folder do
    // not. These comparisons see the difference, so the expected texts in the cases must keep it.
    EXPECT_EQ(found->folder, expand(c.folder, root));
    EXPECT_EQ(found->edition, c.edition);

    // An empty stored choice stays empty through expand and leaves the engine to be picked from
    // what the machine has.
    std::optional<quake::Engine> engine =
        quake::chooseEngine(expand(c.storedChoice, root), found->folder, m.places);
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->name, c.engine);

    quake::GameLayout layout = quake::planLayout(found->folder, *engine, m.places);
    EXPECT_EQ(layout.place, c.place);
    EXPECT_EQ(layout.gameDir, expand(c.gameDir, root));

    common::LaunchRequest request = quake::engineLaunch(*engine, layout, "gv1");
    // Joins the program and its arguments into one list, so a case can state the whole command
    // line in order and a mismatch shows all of it.
    std::vector<std::string> command{request.program.string()};
    command.insert(command.end(), request.arguments.begin(), request.arguments.end());
    std::vector<std::string> expected;
    for (const auto& part : c.command)
        expected.push_back(expand(part, root));
    EXPECT_EQ(command, expected);
    EXPECT_EQ(request.workingFolder, expand(c.workingFolder, root));
}

// Lies under the data home that Machine sets. It is kept with "$R" unexpanded because the cases
// are built before any machine exists; the test expands it along with the rest.
const std::string kOwnBase = "$R/home/.local/share/grimvale/quake";

// The cases are named by their index, as the descriptions hold spaces and punctuation that
// GoogleTest does not allow in a test name. A new case put in the middle therefore renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Trees, QuakeTrees,
    ::testing::Values(
        TreeCase{"Steam original, mixed-case names, in a second library named by libraryfolders.vdf",
                 [](Machine& m) {
                     // The paks are in upper case under "Id1", which quakespasm is not expected to
                     // find by itself on a file system that tells case apart. Hence the own base
                     // in the command, where the paks are linked by lower-case names.
                     fs::path library = m.steamLibrary("games/SteamLibrary");
                     Machine::quakeData(library / "steamapps/common/Quake", "Id1", {"PAK0.PAK", "PAK1.PAK"});
                     m.onPath("quakespasm");
                 },
                 "",
                 "$R/games/SteamLibrary/steamapps/common/Quake/",
                 quake::QuakeEdition::registered,
                 "quakespasm",
                 quake::GameLayout::Place::ownBase,
                 kOwnBase + "/grimvale",
                 {"$R/bin/quakespasm", "-basedir", kOwnBase, "-game", "grimvale", "+map", "gv1"},
                 kOwnBase},
        TreeCase{"Steam re-release: lower-case names, but Steam's folder is never written",
                 [](Machine& m) {
                     // The names are already in lower case, so the engine can read this folder
                     // directly and -basedir points at it. The levels still may not go there, as
                     // it lies under steamapps, so they go to ~/.ironwail, which this engine reads
                     // as well.
                     fs::path quake = m.home(".local/share/Steam/steamapps/common/Quake");
                     Machine::pak(quake / "rerelease/id1/pak0.pak", kRereleasePak0);
                     m.onPath("ironwail");
                 },
                 "",
                 "$R/home/.local/share/Steam/steamapps/common/Quake/rerelease/",
                 quake::QuakeEdition::rerelease,
                 "ironwail",
                 quake::GameLayout::Place::userFolder,
                 "$R/home/.ironwail/grimvale",
                 {"$R/bin/ironwail", "-basedir",
                  "$R/home/.local/share/Steam/steamapps/common/Quake/rerelease", "-game", "grimvale", "+map",
                  "gv1"},
                 "$R/home/.local/share/Steam/steamapps/common/Quake/rerelease"},
        TreeCase{"distribution package, read-only, with Debian's quakespasm in /usr/games",
                 [](Machine& m) {
                     fs::path quake = m.sys("usr/share/games/quake");
                     Machine::quakeData(quake, "id1", {"pak0.pak", "pak1.pak"});
                     // The permissions are taken away only after the paks are written, since no
                     // file could be added to these folders afterwards. The layout must then
                     // choose a place outside them for the levels.
                     fs::permissions(quake / "id1", fs::perms::owner_read | fs::perms::owner_exec);
                     fs::permissions(quake, fs::perms::owner_read | fs::perms::owner_exec);
                     // This folder is not on the machine's PATH, which holds bin alone, so the
                     // engine is found by looking in the system root's usr/games.
                     Machine::program(m.sys("usr/games/quakespasm"));
                     // The package record supplies the version in the engine's name:
                     // "0.95.1+dfsg-2" is cut to "0.95.1", which gives "quakespasm 0.95.1".
                     writeFile(m.sys("var/lib/dpkg/status"),
                               "Package: quakespasm\nStatus: install ok installed\n"
                               "Version: 0.95.1+dfsg-2\n");
                 },
                 "",
                 "$R/sys/usr/share/games/quake/",
                 quake::QuakeEdition::registered,
                 "quakespasm 0.95.1",
                 quake::GameLayout::Place::userFolder,
                 "$R/home/.quakespasm/grimvale",
                 {"$R/sys/usr/games/quakespasm", "-basedir", "$R/sys/usr/share/games/quake", "-game",
                  "grimvale", "+map", "gv1"},
                 "$R/sys/usr/share/games/quake"},
        TreeCase{
            "an engine's user folder, upper-case paks that DarkPlaces reads as they are",
            [](Machine& m) {
                // The same upper-case paks that send quakespasm to the own base stay where they
                // are for this engine, so the choice of place depends on the engine and not on the
                // file names alone.
                Machine::quakeData(m.home(".darkplaces"), "id1", {"PAK0.PAK", "PAK1.PAK"});
                m.onPath("darkplaces-sdl");
            },
            "",
            "$R/home/.darkplaces/",
            quake::QuakeEdition::registered,
            "darkplaces",
            quake::GameLayout::Place::quakeFolder,
            "$R/home/.darkplaces/Grimvale",
            {"$R/bin/darkplaces-sdl", "-basedir", "$R/home/.darkplaces", "-game", "grimvale", "+map", "gv1"},
            "$R/home/.darkplaces"},
        TreeCase{"a Flatpak engine's data folder, started through flatpak run",
                 [](Machine& m) {
                     // This is the application's own data folder, which Flatpak already lets it
                     // read and write. The expected command therefore carries no --filesystem
                     // grant, unlike the two Flatpak cases that follow.
                     Machine::quakeData(m.home(".var/app/io.github.sezero.QuakeSpasm/data"), "id1",
                                        {"pak0.pak", "pak1.pak"});
                     m.flatpakApp("io.github.sezero.QuakeSpasm");
                 },
                 "",
                 "$R/home/.var/app/io.github.sezero.QuakeSpasm/data/",
                 quake::QuakeEdition::registered,
                 "quakespasm (Flatpak)",
                 quake::GameLayout::Place::quakeFolder,
                 "$R/home/.var/app/io.github.sezero.QuakeSpasm/data/Grimvale",
                 {"$R/bin/flatpak", "run", "io.github.sezero.QuakeSpasm", "-basedir",
                  "$R/home/.var/app/io.github.sezero.QuakeSpasm/data", "-game", "grimvale", "+map", "gv1"},
                 "$R/home/.var/app/io.github.sezero.QuakeSpasm/data"},
        TreeCase{"a Flatpak engine on mixed-case names: the launcher's base and the Quake folder granted",
                 [](Machine& m) {
                     // The own base holds links to the paks, so the application needs both ends:
                     // the base where the levels and links are, and the real Quake folder the
                     // links lead to. The latter is granted with ":ro", for reading only.
                     Machine::quakeData(m.home("Quake"), "Id1", {"PAK0.PAK", "PAK1.PAK"});
                     m.flatpakApp("io.github.sezero.QuakeSpasm");
                 },
                 "",
                 "$R/home/Quake/",
                 quake::QuakeEdition::registered,
                 "quakespasm (Flatpak)",
                 quake::GameLayout::Place::ownBase,
                 kOwnBase + "/grimvale",
                 {"$R/bin/flatpak", "run", "--filesystem=" + kOwnBase, "--filesystem=$R/home/Quake:ro",
                  "io.github.sezero.QuakeSpasm", "-basedir", kOwnBase, "-game", "grimvale", "+map", "gv1"},
                 kOwnBase},
        TreeCase{"a Flatpak engine on a distribution's Quake: the grant is built, the start refused",
                 [](Machine& m) {
                     // Planning and building the command both succeed here, and this test goes no
                     // further. The refusal comes from prepareStart and is checked in
                     // AFlatpakEngineIsNotStartedOnAQuakeItCannotSee.
                     Machine::quakeData(m.sys("usr/share/games/quake"), "id1", {"pak0.pak", "pak1.pak"});
                     m.flatpakApp("io.github.sezero.QuakeSpasm");
                 },
                 "",
                 "$R/sys/usr/share/games/quake/",
                 quake::QuakeEdition::registered,
                 "quakespasm (Flatpak)",
                 quake::GameLayout::Place::ownBase,
                 kOwnBase + "/grimvale",
                 {"$R/bin/flatpak", "run", "--filesystem=" + kOwnBase,
                  "--filesystem=$R/sys/usr/share/games/quake:ro", "io.github.sezero.QuakeSpasm", "-basedir",
                  kOwnBase, "-game", "grimvale", "+map", "gv1"},
                 kOwnBase},
        TreeCase{"shareware only",
                 [](Machine& m) {
                     // With no pak1.pak beside it, pak0.pak alone makes the edition shareware. The
                     // folder is the player's own and its names are in lower case, so the levels
                     // go right into it.
                     Machine::quakeData(m.home("quake"), "id1", {"pak0.pak"});
                     m.onPath("fteqw-sdl2");
                 },
                 "",
                 "$R/home/quake/",
                 quake::QuakeEdition::shareware,
                 "fteqw",
                 quake::GameLayout::Place::quakeFolder,
                 "$R/home/quake/Grimvale",
                 {"$R/bin/fteqw-sdl2", "-basedir", "$R/home/quake", "-game", "grimvale", "+map", "gv1"},
                 "$R/home/quake"},
        TreeCase{"a quake.exe folder as before: it wins over the engines on the PATH",
                 [](Machine& m) {
                     // The default bytes make this a native program, so it is started as it is,
                     // without wine and without -basedir. The engine's name is "quake.exe"
                     // although the file is in capitals.
                     Machine::program(m.home("Quake/QUAKE.EXE"));
                     // An id1 with no paks is enough for the folder to be accepted when quake.exe
                     // is there, but nothing tells the edition, which stays unknown.
                     fs::create_directories(m.home("Quake/Id1"));
                     m.onPath("quakespasm");
                 },
                 "",
                 "$R/home/Quake/",
                 quake::QuakeEdition::unknown,
                 "quake.exe",
                 quake::GameLayout::Place::quakeFolder,
                 "$R/home/Quake/Grimvale",
                 {"$R/home/Quake/QUAKE.EXE", "-game", "grimvale", "+map", "gv1"},
                 "$R/home/Quake"},
        TreeCase{"two candidates: the registered one wins over an earlier shareware one",
                 [](Machine& m) {
                     // Looked at before ~/Quake, but it is shareware. The search must therefore go
                     // on past the first folder that qualifies and weigh the editions.
                     Machine::quakeData(m.home(".quakespasm"), "id1", {"pak0.pak"});
                     Machine::quakeData(m.home("Quake"), "id1", {"pak0.pak", "pak1.pak"});
                     m.onPath("vkquake");
                 },
                 "",
                 "$R/home/Quake/",
                 quake::QuakeEdition::registered,
                 "vkQuake",
                 quake::GameLayout::Place::quakeFolder,
                 "$R/home/Quake/Grimvale",
                 {"$R/bin/vkquake", "-basedir", "$R/home/Quake", "-game", "grimvale", "+map", "gv1"},
                 "$R/home/Quake"},
        TreeCase{
            "the user's choice wins over the PATH; mixed case sends quakespasm to the own base",
            [](Machine& m) {
                // Lower-case paks are not enough: the folder "ID1" in capitals also counts as
                // mixed case and leads to the own base.
                Machine::quakeData(m.home("quake"), "ID1", {"pak0.pak", "pak1.pak"});
                m.onPath("ironwail");
                // The version at the end of the file name does not hide which engine it is:
                // "quakespasm-0.96" is still named quakespasm. It is also not on the PATH, so it
                // can be reached through the stored choice alone.
                Machine::program(m.home("engines/quakespasm-0.96"));
            },
            "$R/home/engines/quakespasm-0.96",
            "$R/home/quake/",
            quake::QuakeEdition::registered,
            "quakespasm",
            quake::GameLayout::Place::ownBase,
            kOwnBase + "/grimvale",
            {"$R/home/engines/quakespasm-0.96", "-basedir", kOwnBase, "-game", "grimvale", "+map", "gv1"},
            kOwnBase}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(QuakeFolders, WhatQualifies) {
    TempDir dir;
    struct Case {
        // Paths below the case's folder; one that ends in "/" is made as a folder, the others as
        // files.
        std::vector<std::string> files;
        bool qualifies;
        quake::QuakeEdition edition;
    };
    // The files hold just "x", so no pak here can be read and the edition rests on the file names.
    // In the last case the re-release's own file sits beside such a pak0.pak, and the edition is
    // still shareware.
    std::vector<Case> cases{
        {{"id1/pak0.pak"}, true, quake::QuakeEdition::shareware},
        {{"Id1/PAK0.PAK", "Id1/PAK1.PAK"}, true, quake::QuakeEdition::registered},
        {{"quake.exe", "id1/"}, true, quake::QuakeEdition::unknown},
        {{"id1/pak1.pak"}, false, quake::QuakeEdition::registered}, // no pak0: not a Quake folder
        {{"quake.exe"}, false, quake::QuakeEdition::unknown},
        {{"id1/pak0.pak/"}, false, quake::QuakeEdition::unknown},                // a folder named like a pak
        {{"QuakeEX.kpf", "id1/pak0.pak"}, true, quake::QuakeEdition::shareware}, // a name proves nothing
    };
    int n = 0;
    for (const auto& c : cases) {
        // A numbered folder for each case keeps their files apart, and the number printed on a
        // failure is the case's index, counted from 0.
        fs::path folder = dir.path() / std::to_string(n++);
        fs::create_directories(folder);
        for (const auto& file : c.files)
            if (file.back() == '/')
                fs::create_directories(folder / file);
            else
                writeFile(folder / file, "x");
        quake::QuakeFolderContents contents = quake::inspectQuakeFolder(folder);
        EXPECT_EQ(contents.qualifies(), c.qualifies) << folder;
        EXPECT_EQ(contents.edition, c.edition) << folder;
    }
}

// Steam's Quake folder (and others) as players have it: the edition is read from the paks,
// and where the original and the re-release are both there the original is taken.
struct EditionCase {
    // Shown by PrintTo when a case fails, as the tests themselves are named by index.
    const char* what;
    // Gets the path of Steam's Quake folder for the common cases, and the whole machine for those
    // that put Quake elsewhere.
    std::function<void(const fs::path& steamQuake, Machine&)> build;
    std::string folder; // "$S" stands for Steam's Quake folder, "$R" for the machine's root
    quake::QuakeEdition edition;
};

void PrintTo(const EditionCase& c, std::ostream* out) {
    *out << c.what;
}

class QuakeEditions : public ::testing::TestWithParam<EditionCase> {};

// Checks that the edition comes out the same by three ways: searching the known places, inspecting
// the folder that was found, and resolving the whole setup. If they differed, a screen could name
// another edition than the one started.
TEST_P(QuakeEditions, ToldFromTheData) {
    const EditionCase& c = GetParam();
    Machine m;
    const fs::path steamQuake = m.home(".local/share/Steam/steamapps/common/Quake");
    // Made before the case is built, so a case that puts Quake elsewhere also shows that an empty
    // Steam folder is passed over.
    fs::create_directories(steamQuake);
    c.build(steamQuake, m);
    // The setup resolved below needs an engine. It is the same for all cases, as they differ in
    // their data alone.
    m.onPath("quakespasm");
    std::string expected = c.folder;
    if (expected.starts_with("$S"))
        expected.replace(0, 2, steamQuake.string());
    // "$S" was replaced first, at the front, with a path that is already complete. This turns "$R"
    // into the machine's root for the cases that use it and leaves the others unchanged.
    expected = expand(expected, m.dir.path());

    std::optional<quake::FoundQuake> found = quake::probeKnownPlaces(m.places);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->folder, expected);
    EXPECT_EQ(found->edition, c.edition);
    // The folder text as remembered (ending in "/"), as the screens and commands judge it.
    EXPECT_EQ(quake::inspectQuakeFolder(found->folder).edition, c.edition);
    std::optional<quake::QuakeSetup> setup =
        quake::resolveQuakeSetup(found->folder, m.dir.path() / "Grimvale.ini", m.places);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->edition, c.edition);
    // Compares two yes-or-no answers, so it works in both directions: the notice must be shown for
    // shareware and must not be shown for any other edition. The status text is printed on failure
    // to show what came instead.
    EXPECT_EQ(quake::engineStatus(setup) == quake::kSharewareNotice,
              c.edition == quake::QuakeEdition::shareware)
        << quake::engineStatus(setup);
}

INSTANTIATE_TEST_SUITE_P(
    Steam, QuakeEditions,
    ::testing::Values(
        EditionCase{"the original registered",
                    [](const fs::path& q, Machine&) {
                        // The pak0 list is the same one the shareware case uses. It is the second
                        // pak, with maps of later episodes, that makes the edition registered.
                        Machine::pak(q / "Id1/PAK0.PAK", kSharewarePak0);
                        Machine::pak(q / "Id1/PAK1.PAK", kOriginalPak1);
                    },
                    "$S/", quake::QuakeEdition::registered},
        EditionCase{"the shareware only",
                    [](const fs::path& q, Machine&) { Machine::pak(q / "Id1/PAK0.PAK", kSharewarePak0); },
                    "$S/", quake::QuakeEdition::shareware},
        EditionCase{
            "the re-release only, its launcher's data gone",
            [](const fs::path& q, Machine&) { Machine::pak(q / "rerelease/id1/pak0.pak", kRereleasePak0); },
            "$S/rerelease/", quake::QuakeEdition::rerelease},
        EditionCase{"the re-release only, with its launcher's data",
                    [](const fs::path& q, Machine&) {
                        Machine::pak(q / "rerelease/id1/pak0.pak", kRereleasePak0);
                        // Adds the launcher's data to the case above and expects the same answer,
                        // so the edition must not depend on this file.
                        writeFile(q / "rerelease/QuakeEX.kpf", "PK");
                    },
                    "$S/rerelease/", quake::QuakeEdition::rerelease},
        EditionCase{"both: the original's Id1, which every engine reads",
                    [](const fs::path& q, Machine&) {
                        // Two usable copies in one Steam folder. The expected folder is the upper
                        // one, "$S/", so a registered original is taken before the re-release
                        // below it.
                        Machine::pak(q / "Id1/PAK0.PAK", kSharewarePak0);
                        Machine::pak(q / "Id1/PAK1.PAK", kOriginalPak1);
                        Machine::pak(q / "rerelease/id1/pak0.pak", kRereleasePak0);
                    },
                    "$S/", quake::QuakeEdition::registered},
        EditionCase{"the original's shareware beside the re-release",
                    [](const fs::path& q, Machine&) {
                        // The same two places as in the case above but without pak1, and now the
                        // re-release wins: being shareware outweighs being the original.
                        Machine::pak(q / "Id1/PAK0.PAK", kSharewarePak0);
                        Machine::pak(q / "rerelease/id1/pak0.pak", kRereleasePak0);
                    },
                    "$S/rerelease/", quake::QuakeEdition::rerelease},
        EditionCase{"a re-release folder holding shareware-like data",
                    [](const fs::path& q, Machine&) {
                        // The folder's name and the .kpf file both point to the re-release, but
                        // the maps in the pak are those of the shareware, with none from the later
                        // episodes. The contents of the pak decide.
                        Machine::pak(q / "rerelease/id1/pak0.pak", kSharewarePak0);
                        writeFile(q / "rerelease/QuakeEX.kpf", "PK");
                    },
                    "$S/rerelease/", quake::QuakeEdition::shareware},
        EditionCase{"a re-release whose pak0 is damaged",
                    [](const fs::path& q, Machine&) { writeFile(q / "rerelease/id1/pak0.pak", "PACK"); },
                    "$S/rerelease/", quake::QuakeEdition::shareware},
        EditionCase{
            "the re-release's data copied to a folder of any name",
            [](const fs::path&, Machine& m) { Machine::pak(m.home("quake/id1/pak0.pak"), kRereleasePak0); },
            "$R/home/quake/", quake::QuakeEdition::rerelease},
        EditionCase{"a re-release in a second library wins over an earlier shareware",
                    [](const fs::path& q, Machine& m) {
                        // Clears the folder the test made in advance. The next line writes to the
                        // same path again, this time with shareware in it.
                        fs::remove_all(q);
                        Machine::pak(m.home(".local/share/Steam/steamapps/common/Quake/Id1/PAK0.PAK"),
                                     kSharewarePak0);
                        // Making the library also writes the list in the first Steam root, without
                        // which this copy would not be found. The shareware in the first library
                        // is met earlier, so a search that stopped there would give the wrong
                        // folder.
                        Machine::pak(m.steamLibrary("games/Steam") /
                                         "steamapps/common/Quake/rerelease/id1/pak0.pak",
                                     kRereleasePak0);
                    },
                    "$R/games/Steam/steamapps/common/Quake/rerelease/", quake::QuakeEdition::rerelease}),
    [](const auto& info) { return std::to_string(info.index); });

// An unset HOME leaves every place under it out; a relative XDG_DATA_HOME is ignored.
TEST(UserPlacesFrom, TheVariablesAsTheXdgRulesReadThem) {
    // The first three fields go in and the last two are expected back; the home is expected back
    // as it was given.
    struct Case {
        const char* home;
        const char* dataHome;
        const char* systemRoot;
        const char* expectedData;
        const char* expectedRoot;
    };
    // A relative data home counts as unset, so "relative" with the home /home/p gives
    // /home/p/.local/share. With neither variable usable the data home is empty, not a path such
    // as /.local/share at the top of the system. An empty system root becomes "/".
    const Case cases[] = {
        {"/home/p", "", "", "/home/p/.local/share", "/"},
        {"/home/p", "/data", "/sysroot", "/data", "/sysroot"},
        {"/home/p", "relative", "", "/home/p/.local/share", "/"},
        {"", "", "", "", "/"},
        {"", "/data", "", "/data", "/"},
    };
    for (const Case& c : cases) {
        UserPlaces places = UserPlaces::fromVariables(c.home, c.dataHome, c.systemRoot, "/bin", "quakespasm");
        EXPECT_EQ(places.home, fs::path(c.home)) << c.home << " " << c.dataHome;
        EXPECT_EQ(places.dataHome, fs::path(c.expectedData)) << c.home << " " << c.dataHome;
        EXPECT_EQ(places.systemRoot, fs::path(c.expectedRoot)) << c.systemRoot;
        EXPECT_EQ(places.path, "/bin");
        EXPECT_EQ(places.engine, "quakespasm");
    }
}

// None of these folders needs to exist, so the answers here come from the paths as written. The
// test with links further down covers what is resolved on disk.
TEST(QuakeFolders, ProtectedFolders) {
    UserPlaces places{"/home/p", "/home/p/.local/share", "/sysroot", "", ""};
    // A Steam library is known by the folder steamapps in the path, in whatever case it is
    // spelled, and wherever the library is mounted.
    EXPECT_TRUE(quake::isProtectedFolder("/mnt/games/SteamLibrary/SteamApps/common/Quake/", places));
    EXPECT_TRUE(quake::isProtectedFolder("/sysroot/usr/share/games/quake", places));
    EXPECT_FALSE(quake::isProtectedFolder("/usr/share/games/quake", places)); // outside this system root
    // Begins with the same letters as /sysroot/usr but is another folder, so paths must be
    // compared by whole names and not as text prefixes.
    EXPECT_FALSE(quake::isProtectedFolder("/sysroot/usrlocal/quake", places));
    EXPECT_FALSE(quake::isProtectedFolder("/home/p/quake", places));
}

// ~/Quake as a link to a Steam library's copy, /opt/quake as a link into the system's
// /usr: the files would be written where the links lead.
TEST(GameLayouts, ALinkIntoASteamLibraryOrTheSystemIsNeverWritten) {
    Machine m;
    const fs::path steam = m.dir.path() / "steam/steamapps/common/Quake";
    const fs::path system = m.sys("usr/share/games/quake");
    Machine::quakeData(steam, "id1", {"pak0.pak", "pak1.pak"});
    Machine::quakeData(system, "id1", {"pak0.pak", "pak1.pak"});
    // The links below are made directly in the home, and a link cannot be made in a folder that
    // does not exist.
    fs::create_directories(m.places.home);
    fs::create_directory_symlink(steam, m.home("Quake"));
    // Here the link is higher up: in games/steamapps/common/Quake the last folder is a real one
    // and "games" is the link. A check of the last name alone would miss it.
    fs::create_directory_symlink(m.dir.path() / "steam", m.home("games"));
    // "quake" and "Quake" are two entries in the same home, so this test needs a file system that
    // tells case apart.
    fs::create_directory_symlink(system, m.home("quake"));
    // The comma operator runs onPath first and then yields m.places, so the engine is on the PATH
    // by the time the choice is looked up.
    quake::Engine engine = *quake::engineFromChoice("quakespasm", (m.onPath("quakespasm"), m.places));
    for (const fs::path& link : {m.home("Quake"), m.home("games/steamapps/common/Quake"), m.home("quake")}) {
        EXPECT_TRUE(quake::isProtectedFolder(link, m.places)) << link;
        // Excludes just the one place that would write through the link; whether the levels go to
        // the user folder or to the own base is left open here.
        EXPECT_NE(quake::planLayout(link, engine, m.places).place, quake::GameLayout::Place::quakeFolder)
            << link;
    }
    // An ordinary folder in the home, not even made yet, must stay usable, or the checks above
    // could pass by protecting everything.
    EXPECT_FALSE(quake::isProtectedFolder(m.home("own-quake"), m.places));
}

// Engines are added from the least preferred to the most preferred, and the answer must change at
// each addition. The order of the steps is therefore the order of preference read backwards, and
// moving a step changes what the test proves.
TEST(EngineChoice, OrderOfPreference) {
    Machine m;
    fs::path quake = m.home("quake");
    fs::create_directories(quake / "id1");
    Machine::program(quake / "quake.exe", "MZ\x90");
    // Gives "none" when there is no engine, so a missing one shows up as a wrong name instead of a
    // read through an empty optional.
    auto chosen = [&](const std::string& choice = "") {
        auto engine = quake::chooseEngine(choice, quake.string() + "/", m.places);
        return engine ? engine->name : std::string("none");
    };
    EXPECT_EQ(chosen(), "quake.exe (wine)"); // a Windows quake.exe comes last
    m.flatpakApp("io.github.andrei_drexler.ironwail");
    EXPECT_EQ(chosen(), "ironwail (Flatpak)");
    // A native engine found in the system goes before a Flatpak one, even though ironwail comes
    // before DarkPlaces when both are native.
    Machine::program(m.sys("usr/games/darkplaces-glx"));
    EXPECT_EQ(chosen(), "darkplaces");
    m.onPath("fteqw");
    EXPECT_EQ(chosen(), "fteqw"); // FTE before DarkPlaces
    m.onPath("quakespasm-sdl2");
    EXPECT_EQ(chosen(), "quakespasm");
    m.onPath("vkQuake");
    EXPECT_EQ(chosen(), "vkQuake");
    m.onPath("ironwail");
    EXPECT_EQ(chosen(), "ironwail");
    // The prefix "flatpak:" picks the application although a native ironwail is now on the PATH
    // and would win by itself.
    EXPECT_EQ(chosen("flatpak:io.github.andrei_drexler.ironwail"), "ironwail (Flatpak)");
    EXPECT_EQ(chosen("fteqw"), "fteqw");                                  // a name is looked up on the PATH
    EXPECT_EQ(chosen(m.home("missing/quakespasm").string()), "ironwail"); // a choice that is gone
    Machine::program(quake / "quake.exe");                                // a native quake.exe
    EXPECT_EQ(chosen(), "quake.exe");

    // The engine named for this run goes before the stored one, and clearing it brings the stored
    // one back. Neither path exists, so the choice is handed on as it is and looked up later.
    m.places.engine = "/for/this/run";
    EXPECT_EQ(quake::userEngineChoice(m.places, "/stored"), "/for/this/run");
    m.places.engine.clear();
    EXPECT_EQ(quake::userEngineChoice(m.places, "/stored"), "/stored");
}

// Every engine found, each once, by what it is; the first is the one chosen.
TEST(EngineChoice, EveryEngineFoundNamedByWhatItIs) {
    Machine m;
    fs::path quake = m.home("quake");
    fs::create_directories(quake / "id1");
    Machine::program(quake / "quake.exe", "MZ\x90");
    m.onPath("ironwail");
    // This, the next one and the copy in usr/games are three files of one engine and must give a
    // single entry. The one on the PATH is met first, so the entry is "quakespasm" without the
    // packaged version recorded below.
    m.onPath("quakespasm-sdl2");
    m.onPath("quakespasm"); // a second name of one engine
    Machine::program(m.sys("usr/games/quakespasm"));
    writeFile(m.sys("var/lib/dpkg/status"),
              "Package: quakespasm\nStatus: install ok installed\nVersion: 0.95.1+dfsg-2\n");
    m.flatpakApp("io.github.Novum.vkQuake");
    // Lies outside the places that are searched, so it appears in the list because it is passed as
    // the user's choice, and for that reason it comes first.
    Machine::program(m.home("engines/darkplaces"));
    std::vector<std::string> names;
    for (const quake::Engine& engine :
         quake::findEngines(m.home("engines/darkplaces").string(), quake.string() + "/", m.places))
        names.push_back(engine.name);
    EXPECT_EQ(names, (std::vector<std::string>{"darkplaces", "ironwail", "quakespasm", "vkQuake (Flatpak)",
                                               "quake.exe (wine)"}));
    EXPECT_EQ(
        quake::chooseEngine(m.home("engines/darkplaces").string(), quake.string() + "/", m.places)->name,
        "darkplaces");

    // Debian's engine, found in /usr/games alone, says its packaged version.
    fs::remove(m.dir.path() / "bin/quakespasm");
    fs::remove(m.dir.path() / "bin/quakespasm-sdl2");
    names.clear();
    // DarkPlaces is gone from the list because it is no longer the choice, and quake.exe because
    // no Quake folder is given. With both names on the PATH removed, the copy in usr/games is what
    // remains of quakespasm, now with its version.
    for (const quake::Engine& engine : quake::findEngines("ironwail", "", m.places))
        names.push_back(engine.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ironwail", "quakespasm 0.95.1", "vkQuake (Flatpak)"}));
}

// The current folder when Quake starts may be the CD's: a program there never stands in for
// the user's engine.
TEST(EngineChoice, ARelativePathIsNeverTakenFromTheCurrentFolder) {
    Machine m;
    const fs::path cd = m.dir.path() / "cd";
    // These two programs are exactly what "./quakespasm" and "bin/quakespasm" would reach from the
    // current folder, so the cases fail if a relative path is ever followed.
    Machine::program(cd / "quakespasm");
    Machine::program(cd / "bin/quakespasm");
    m.onPath("ironwail");
    // The current folder belongs to the whole process, so it is remembered here and put back
    // before the test ends.
    const fs::path before = fs::current_path();
    fs::current_path(cd);
    struct Case {
        std::string choice;
        fs::path program; // empty: no engine
    } cases[] = {
        {"./quakespasm", {}},
        {"bin/quakespasm", {}},
        {"quakespasm", {}}, // a name only on the PATH, as a shell looks it up
        {"ironwail", m.dir.path() / "bin/ironwail"},
        {(cd / "quakespasm").string(), cd / "quakespasm"},
    };
    for (const Case& c : cases) {
        auto engine = quake::engineFromChoice(c.choice, m.places);
        // No engine becomes an empty path, which equals the empty program of the cases that expect
        // none.
        EXPECT_EQ(engine ? engine->program : fs::path(), c.program) << c.choice;
    }
    // A stored relative path is a choice that is not there: the engine at hand is taken.
    auto chosen = quake::chooseEngine("./quakespasm", "", m.places);
    // Put back before the assertion, which leaves the test when it fails and would otherwise leave
    // the tests that follow in a temporary folder.
    fs::current_path(before);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->program, m.dir.path() / "bin/ironwail");
}

// Works on the text of the paths alone, as none of these folders are made. A slash marks a path,
// so "build/./vkquake" is joined to the start folder while "quakespasm" is kept as a name. The
// result is tidied too: "../bin/ironwail" from /home/ann/src drops "src" and gives
// /home/ann/bin/ironwail. Absolute paths are tidied in the same way.
TEST(EngineChoice, ARelativePathIsTakenFromTheFolderTheUserStartedIn) {
    struct Case {
        const char* choice;
        const char* startFolder;
        const char* absolute;
    } cases[] = {
        {"./quakespasm", "/home/ann/src", "/home/ann/src/quakespasm"},
        {"../bin/ironwail", "/home/ann/src", "/home/ann/bin/ironwail"},
        {"build/./vkquake", "/home/ann", "/home/ann/build/vkquake"},
        {"quakespasm", "/home/ann", "quakespasm"}, // a name is looked up on the PATH
        {"flatpak:io.github.sezero.quakespasm", "/home/ann", "flatpak:io.github.sezero.quakespasm"},
        {"/usr/games/quakespasm", "/home/ann", "/usr/games/quakespasm"},
        {"/usr/games/../bin/./quakespasm", "/home/ann", "/usr/bin/quakespasm"},
        {"./quakespasm", "", "./quakespasm"}, // no start folder known: stays relative, never used
        {"", "/home/ann", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quake::absoluteEngineChoice(c.choice, c.startFolder), c.absolute) << c.choice;
}

// Flatpak keeps /usr and its kin from its applications, links into them included: a Flatpak
// engine on such a Quake is refused before anything is made, with what to do instead.
TEST(GameLayouts, AFlatpakEngineIsNotStartedOnAQuakeItCannotSee) {
    const std::string app = "io.github.sezero.QuakeSpasm";
    struct Case {
        const char* what;
        std::function<fs::path(Machine&)> quake; // makes the Quake folder, gives it
        const char* reserved;                    // the folder named; empty: started
        // The cases are about Flatpak unless they say otherwise; the last one turns this off to
        // show that the same kind of folder is fine for a native engine.
        bool flatpak = true;
    } cases[] = {
        {"a distribution's Quake",
         [](Machine& m) {
             Machine::quakeData(m.sys("usr/share/games/quake"), "id1", {"pak0.pak", "pak1.pak"});
             return m.sys("usr/share/games/quake");
         },
         "/usr"},
        {"a link in the home to it",
         [](Machine& m) {
             Machine::quakeData(m.sys("usr/share/games/quake"), "id1", {"pak0.pak", "pak1.pak"});
             fs::create_directory_symlink(m.sys("usr/share/games/quake"), m.home("quake"));
             return m.home("quake");
         },
         "/usr"},
        {"pak files linked from /etc",
         [](Machine& m) {
             // Only pak0.pak comes from here. The folder in the home is otherwise the user's own,
             // so looking at the Quake folder alone is not enough: the links of the paks must be
             // followed as well.
             Machine::quakeData(m.sys("etc/quake"), "id1", {"pak0.pak"});
             Machine::quakeData(m.home("Quake"), "ID1", {"PAK1.PAK"});
             fs::create_symlink(m.sys("etc/quake/id1/pak0.pak"), m.home("Quake/ID1/PAK0.PAK"));
             return m.home("Quake");
         },
         "/etc"},
        {"a Quake of the user's own",
         [](Machine& m) {
             Machine::quakeData(m.home("Quake"), "ID1", {"PAK0.PAK", "PAK1.PAK"});
             return m.home("Quake");
         },
         ""},
        {"a native engine reads /usr",
         [](Machine& m) {
             // The names are in upper case on purpose. With lower-case names a native quakespasm
             // would use its user folder, as in the distribution case above, and the check for the
             // own base that all cases share would fail.
             Machine::quakeData(m.sys("usr/share/games/quake"), "ID1", {"PAK0.PAK", "PAK1.PAK"});
             return m.sys("usr/share/games/quake");
         },
         "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        fs::create_directories(m.places.home);
        // Builds the data and gives the path as the user would name it. For the linked home folder
        // that is the link, not its target, and the message must repeat it in that form.
        const fs::path quake = c.quake(m);
        m.onPath("quakespasm");
        m.flatpakApp(app);
        quake::Engine engine =
            *quake::engineFromChoice(c.flatpak ? "flatpak:" + app : std::string("quakespasm"), m.places);
        // Put together by hand instead of through resolveQuakeSetup, so the test fixes the engine
        // and the layout itself. The edition is the same for all cases, even where the data is not
        // a full set.
        quake::QuakeSetup setup{quake::QuakeEdition::registered, engine,
                                quake::planLayout(quake, engine, m.places)};
        EXPECT_EQ(setup.layout.place, quake::GameLayout::Place::ownBase);
        if (std::string(c.reserved).empty()) {
            EXPECT_EQ(setup.layout.startRefusal, "");
            EXPECT_NO_THROW(quake::prepareStart(setup, "gv1"));
            continue;
        }
        // The application's own data folder, which it can read without a grant. The message offers
        // it as the place to copy id1 to.
        const fs::path own = m.home(".var/app/" + app + "/data");
        try {
            quake::prepareStart(setup, "gv1");
            // Reached only if nothing was thrown. It records the failure without throwing, so the
            // handler below does not run and the check that nothing was made still does.
            ADD_FAILURE() << "started";
        } catch (const quake::LayoutError& e) {
            // The text in brackets names what lies in the kept folder: the single linked pak in
            // the /etc case, and the Quake folder itself in the others. The whole message is
            // compared, so a change of wording must be made here too.
            EXPECT_EQ(
                std::string(e.what()),
                "quakespasm (Flatpak) cannot read Quake in " + quake.string() + ": Flatpak keeps " +
                    c.reserved + " from its applications (" +
                    (std::string(c.reserved) == "/etc" ? m.home("Quake/ID1/PAK0.PAK") : quake).string() +
                    "). Install a native engine and choose it with grimvale --engine PATH, or copy the "
                    "id1 folder into " +
                    own.string() + " and start grimvale with --quake " + own.string());
        }
        EXPECT_FALSE(fs::exists(m.places.ownBase())) << "made before refusing";
    }
}

// The engines take every '+' of their arguments for the start of a console command.
TEST(GameLayouts, AQuakeFolderHoldingAPlusIsReachedThroughTheLaunchersBase) {
    Machine m;
    const fs::path quake = m.home("Quake +quit");
    // Lower-case names in a folder of the user's own would normally be used directly. The plus in
    // the folder's name is the one thing that rules this out.
    Machine::quakeData(quake, "id1", {"pak0.pak", "pak1.pak"});
    Machine::program(m.sys("usr/games/quakespasm")); // it has a user folder too
    quake::Engine engine = *quake::engineFromChoice("quakespasm", m.places);
    const quake::GameLayout layout = quake::planLayout(quake, engine, m.places);
    EXPECT_EQ(layout.place, quake::GameLayout::Place::ownBase);
    EXPECT_EQ(layout.startRefusal, "");
    const common::LaunchRequest request = quake::engineLaunch(engine, layout, "gv1");
    // Looks for "+quit" and not for a bare "+", because the arguments rightly hold "+map". The
    // user folder would not help here, since -basedir would still carry the Quake folder's name.
    for (const std::string& argument : request.arguments)
        EXPECT_EQ(argument.find("+quit"), std::string::npos) << argument;
}

TEST(GameLayouts, ABaseFolderHoldingAPlusIsNeverGivenToTheEngine) {
    Machine m;
    // Changed before the layout is planned, so the launcher's own base now lies under a folder
    // with a plus in its name.
    m.places.dataHome = m.dir.path() / "data+quit";
    // Upper-case names force quakespasm to the own base, so there is no other place left to turn
    // to and the start must be refused.
    Machine::quakeData(m.home("Quake"), "ID1", {"PAK0.PAK", "PAK1.PAK"});
    quake::Engine engine = *quake::engineFromChoice("quakespasm", (m.onPath("quakespasm"), m.places));
    quake::QuakeSetup setup{quake::QuakeEdition::registered, engine,
                            quake::planLayout(m.home("Quake"), engine, m.places)};
    ASSERT_EQ(setup.layout.place, quake::GameLayout::Place::ownBase);
    EXPECT_THROW(quake::prepareStart(setup, "gv1"), quake::LayoutError);
    // The refusal must come before any folder is made, or a failed start would leave an empty base
    // behind.
    EXPECT_FALSE(fs::exists(m.places.ownBase()));
}

TEST(EngineChoice, NoEngineAtAll) {
    Machine m;
    EXPECT_FALSE(quake::chooseEngine("", "", m.places));
    // This also puts the flatpak command on the PATH, so neither the command nor an unknown
    // application may count as an engine.
    m.flatpakApp("org.example.Editor"); // not an engine
    EXPECT_FALSE(quake::chooseEngine("", "", m.places));
}

TEST(GameLayouts, OwnBaseLinksThePaksByLowerCaseNames) {
    Machine m;
    fs::path quake = m.dir.path() / "steam/steamapps/common/Quake";
    // Two different spellings, to show that the links are named in lower case whatever the paks
    // are called.
    Machine::quakeData(quake, "Id1", {"PAK0.PAK", "Pak1.pak"});
    // Not a pak, so it must not be linked; the list of names checked below would show it.
    writeFile(quake / "Id1/config.cfg", "");
    quake::Engine engine = *quake::engineFromChoice("quakespasm", (m.onPath("quakespasm"), m.places));
    quake::GameLayout layout = quake::planLayout(quake, engine, m.places);
    ASSERT_EQ(layout.place, quake::GameLayout::Place::ownBase);
    // Links left from another Quake are replaced; a file of the user's stays.
    fs::create_directories(m.places.ownBase() / "id1");
    // Its target does not exist, so a plain existence check, which follows links, would report
    // nothing there. No pak2 belongs to this Quake, so the link must be removed and not just
    // overwritten.
    fs::create_symlink("/elsewhere/pak2.pak", m.places.ownBase() / "id1/pak2.pak");
    writeFile(m.places.ownBase() / "id1/autoexec.cfg", "bind x y");
    quake::prepareLayout(layout);
    std::vector<common::FolderEntry> entries;
    ASSERT_TRUE(common::listFolder(m.places.ownBase() / "id1", entries));
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    // Compared in order, so this relies on listFolder giving the names sorted. The user's
    // autoexec.cfg is still there, while the stale pak2.pak and Quake's config.cfg are not.
    EXPECT_EQ(names, (std::vector<std::string>{"autoexec.cfg", "pak0.pak", "pak1.pak"}));
    // The link's name is in lower case, but its target keeps the spelling on disk, without which
    // it would lead nowhere.
    EXPECT_EQ(fs::read_symlink(m.places.ownBase() / "id1/pak0.pak"), quake / "Id1/PAK0.PAK");
    EXPECT_TRUE(fs::is_directory(layout.gameDir));
    // Both spellings are checked, as a layout in the Quake folder would make one as a folder and
    // the other as a link.
    EXPECT_FALSE(fs::exists(quake / "grimvale"));
    EXPECT_FALSE(fs::exists(quake / "Grimvale"));
}

TEST(GameLayouts, QuakeFolderGetsBothNames) {
    Machine m;
    fs::path quake = m.home("quake");
    Machine::quakeData(quake, "id1", {"pak0.pak", "pak1.pak"});
    m.onPath("quakespasm");
    quake::GameLayout layout =
        quake::planLayout(quake, *quake::chooseEngine("", quake.string(), m.places), m.places);
    quake::prepareLayout(layout);
    EXPECT_TRUE(fs::is_directory(quake / "Grimvale"));
    // The link holds the bare name and not a full path, so it still works when the Quake folder is
    // moved. It lets "-game grimvale" reach the folder Grimvale where case matters.
    EXPECT_EQ(fs::read_symlink(quake / "grimvale"), "Grimvale");
}

// Two command-line installs may prepare the same layout in the same instant. Each round
// starts from nothing, with a link left from another Quake in the own base.
TEST(GameLayouts, LaunchersPreparingAtOnceAllSucceed) {
    Machine m;
    // Two Quakes so that both kinds of layout are prepared at the same time: one in the Quake
    // folder, with its folder and link, and one in the own base, with links to the paks.
    fs::path quake = m.home("quake"), steamQuake = m.dir.path() / "steam/Quake";
    Machine::quakeData(quake, "id1", {"pak0.pak", "pak1.pak"});
    Machine::quakeData(steamQuake, "Id1", {"PAK0.PAK", "PAK1.PAK"});
    quake::Engine engine = *quake::engineFromChoice("quakespasm", (m.onPath("quakespasm"), m.places));
    const quake::GameLayout inQuake = quake::planLayout(quake, engine, m.places);
    const quake::GameLayout ownBase = quake::planLayout(steamQuake, engine, m.places);
    ASSERT_EQ(inQuake.place, quake::GameLayout::Place::quakeFolder);
    ASSERT_EQ(ownBase.place, quake::GameLayout::Place::ownBase);
    constexpr int kLaunchers = 4;
    // A clash depends on timing and may not show in a single try, so the race is run many times
    // from the same starting state.
    for (int round = 0; round < 100; ++round) {
        fs::remove_all(quake / "Grimvale");
        // Removes the link itself, not what it leads to. In the first round there is none, and
        // remove then just returns false.
        fs::remove(quake / "grimvale");
        fs::remove_all(m.places.ownBase());
        fs::create_directories(m.places.ownBase() / "id1");
        fs::create_symlink("/elsewhere/PAK0.PAK", m.places.ownBase() / "id1/pak0.pak");
        // A latch counts down once and cannot be reset, so a new one is made for each round. It
        // holds the threads until all four have arrived, so that they begin together.
        std::latch start(kLaunchers);
        std::mutex lock;
        std::vector<std::string> failures;
        // Declared after the latch, the mutex and the list of failures, so it is destroyed before
        // them and the threads are joined while what they use still exists.
        std::vector<std::jthread> launchers;
        for (int i = 0; i < kLaunchers; ++i)
            launchers.emplace_back([&, i] {
                start.arrive_and_wait();
                try {
                    // Threads 1 and 3 prepare the Quake folder and threads 0 and 2 the own base,
                    // so each layout has two launchers racing for it. The index is captured by
                    // value, as the loop goes on changing it.
                    quake::prepareLayout(i % 2 ? inQuake : ownBase);
                } catch (const quake::LayoutError& e) {
                    // The threads share one list of failures. They gather the messages here
                    // because an exception that left a thread would end the whole test program.
                    std::lock_guard guard(lock);
                    failures.push_back(e.what());
                }
            });
        // Destroying the jthreads joins them, so all work is done and the failures can be read
        // below without the lock.
        launchers.clear();
        ASSERT_EQ(failures, std::vector<std::string>{}) << "round " << round;
        EXPECT_EQ(fs::read_symlink(quake / "grimvale"), "Grimvale");
        EXPECT_TRUE(fs::is_directory(quake / "Grimvale"));
        // In place of the link to /elsewhere set up above, whichever of the two launchers came
        // first.
        EXPECT_EQ(fs::read_symlink(m.places.ownBase() / "id1/pak0.pak"), steamQuake / "Id1/PAK0.PAK");
        EXPECT_EQ(fs::read_symlink(m.places.ownBase() / "id1/pak1.pak"), steamQuake / "Id1/PAK1.PAK");
        EXPECT_TRUE(fs::is_directory(ownBase.gameDir));
    }
}

} // namespace
