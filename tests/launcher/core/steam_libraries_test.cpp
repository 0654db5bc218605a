/*
 * Checks how Steam's library folders are found, in two stages. The table feeds library list texts
 * straight to the parser and compares the paths it returns, with no disk involved. The last test
 * builds a home folder with Steam roots, a link and two list files, then checks the roots and the
 * libraries gathered from them. Order matters in both, as whole vectors are compared.
 */
#include "launcher/core/quake/steam_libraries.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

// The description is printed on failure, because the generated test names are bare indexes.
struct VdfCase {
    const char* what;
    const char* text;
    std::vector<std::string> paths;
};

class LibraryFoldersParse : public ::testing::TestWithParam<VdfCase> {};

TEST_P(LibraryFoldersParse, NamesTheLibraries) {
    EXPECT_EQ(quake::parseLibraryFolders(GetParam().text), GetParam().paths) << GetParam().what;
}

// Numbered keys are the trap here: the older format keeps library paths under them at the root,
// while in the current one "2310" under "apps" is no library. A text that ends inside a quoted
// path still yields what was read, "/b". Names come from the index since gtest allows no spaces or
// punctuation in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryFoldersParse,
    ::testing::Values(
        VdfCase{"current format: path values at any depth, other numbers ignored",
                "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/p/.local/share/Steam\"\n"
                "\t\t\"apps\"\n\t\t{\n\t\t\t\"2310\"\t\t\"591585418\"\n\t\t}\n\t}\n"
                "\t\"1\"\n\t{\n\t\t\"PATH\"\t\t\"/mnt/Steam Library\"\n\t}\n}\n",
                {"/home/p/.local/share/Steam", "/mnt/Steam Library"}},
        VdfCase{"older format: numbered values of the root",
                "\"LibraryFolders\" { \"TimeNextStatsReport\" \"1591\" \"1\" \"/media/disk/Steam\" "
                "\"2\" \"/srv/steam\" }",
                {"/media/disk/Steam", "/srv/steam"}},
        VdfCase{"escapes, comments, bare words and conditions",
                "// written by Steam\nlibraryfolders { 0 { path \"/games/a \\\"b\\\\c\" [$LINUX] } "
                "1 { path /games/bare } }",
                {"/games/a \"b\\c", "/games/bare"}},
        VdfCase{"repeats and empty paths dropped",
                "\"l\" { \"0\" { \"path\" \"/a\" } \"1\" { \"path\" \"/a\" } \"2\" { \"path\" \"\" } }",
                {"/a"}},
        VdfCase{"cut short inside a quoted path",
                "\"l\" { \"0\" { \"path\" \"/a\" } \"1\" { \"path\" \"/b",
                {"/a", "/b"}},
        VdfCase{"unbalanced braces and a key without value", "} } \"path\" { \"l\" { \"path\" } }", {}},
        VdfCase{"empty", "", {}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(SteamLibraries, RootsAndTheirListedLibrariesEachOnce) {
    TempDir dir;
    UserPlaces places{dir.path() / "home", dir.path() / "home/.local/share", dir.path() / "sys", "", ""};
    fs::path root = places.home / ".local/share/Steam";
    fs::create_directories(root / "steamapps");
    fs::create_directories(places.home / ".steam");
    // Gives one folder two spellings, which the roots keep apart and the libraries must merge.
    fs::create_directory_symlink(root, places.home / ".steam/steam"); // as Steam sets it up
    fs::path second = dir.path() / "disk/SteamLibrary", third = dir.path() / "other";
    fs::create_directories(second);
    fs::create_directories(third);
    // Three entries, of which only the second adds a library: the first is the root itself and
    // "gone" is never created.
    writeFile(root / "steamapps/libraryfolders.vdf",
              "\"libraryfolders\" { \"0\" { \"path\" \"" + root.string() + "\" } \"1\" { \"path\" \"" +
                  second.string() + "\" } \"2\" { \"path\" \"" + (dir.path() / "gone").string() + "\" } }");
    // A second list in the same root, naming a library the first does not, so reading just one of
    // them would lose it.
    writeFile(root / "config/libraryfolders.vdf",
              "\"libraryfolders\" { \"0\" { \"path\" \"" + third.string() + "\" } }");
    fs::path flatpakRoot = places.home / ".var/app/com.valvesoftware.Steam/.local/share/Steam";
    fs::create_directories(flatpakRoot);

    EXPECT_EQ(quake::steamRoots(places),
              (std::vector<fs::path>{places.home / ".steam/steam", root, flatpakRoot}));
    // Each root is followed by the libraries it lists. The linked spelling comes first and stays,
    // so the root's real path is dropped as a repeat. The Flatpak root has no list and still
    // counts as a library itself.
    EXPECT_EQ(quake::steamLibraries(places),
              (std::vector<fs::path>{places.home / ".steam/steam", second, third, flatpakRoot}));
}

} // namespace
