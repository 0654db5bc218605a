/*
 * Builds small save files as text and checks that the launcher finds the one a player would go on
 * from. The first tests give such text straight to the two header parsers, one for version 5 saves
 * and one for FTE's own. The SaveFolder tests write the same texts as files with set times and ask
 * newestSave, over two folders, which one wins. The last tests check the list of folders to search
 * for an engine, where the order counts because newestSave prefers an earlier folder when times
 * are equal.
 */
#include "launcher/core/quake/saved_games.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace launcher::core;
using namespace launcher::core::testing;
using quake::SavedGame;

namespace {

using Paths = std::vector<fs::path>;

// The head of a save as quakespasm writes it, then a light style and the globals.
std::string saveText(const std::string& map, const std::string& skill = "1",
                     const std::string& comment = "The_Sunken_Vault____kills:__3/_42",
                     const std::string& eol = "\n") {
    std::string text = "5" + eol + comment + eol;
    // Only the first number is 100.000000, so a case below can find that line by its text and
    // spoil it.
    for (int i = 0; i < 16; ++i)
        text += (i == 0 ? "100.000000" : "0.000000") + eol;
    text += skill + eol + map + eol + "142.503998" + eol + "m" + eol + "{" + eol + "}" + eol;
    return text;
}

// Accepted saves give back map, skill and comment; refused ones differ from a good save in one
// place, so a refusal points at one rule.
TEST(SaveHeader, ReadsWhatTheEngineWrote) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> map; // nothing: not a save
        // Compared only when a map is expected; refused cases leave it at its default.
        int skill = 1;
    };
    const std::string comment = "The_Sunken_Vault____kills:__3/_42";
    // Skills 0 to 3 pass, while 4 and -1 refuse the whole save. 0.950000 gives 1, so the fraction
    // is not simply cut off. "No version" drops the first two characters, "5" and its line break,
    // which leaves the comment as first line. The text cut right after "gv1" has no line end, and
    // a name that stops there could be the start of a longer one such as gv1b, so it is refused
    // too.
    const std::vector<Case> cases{
        {"a save", saveText("gv1", "2"), "gv1", 2},
        {"lines ended as DOS ends them", saveText("gv1", "3", comment, "\r\n"), "gv1", 3},
        {"an old save's skill with a fraction", saveText("gv2", "0.950000"), "gv2", 1},
        {"a map name in capitals", saveText("GV_Start"), "gv_start", 1},
        {"the easiest skill", saveText("gv1", "0"), "gv1", 0},
        {"another version", "6" + saveText("gv1").substr(1), std::nullopt},
        {"no version", saveText("gv1").substr(2), std::nullopt},
        {"a skill past nightmare", saveText("gv1", "4"), std::nullopt},
        {"a skill below easy", saveText("gv1", "-1"), std::nullopt},
        {"a skill that is no number", saveText("gv1", "hard"), std::nullopt},
        {"a spawn parameter that is no number",
         [&] {
             // 1e99999 has the form of a number but is far too large for a double, so it checks
             // overflow and not just letters.
             std::string text = saveText("gv1");
             return text.replace(text.find("100.000000"), 10, "1e99999");
         }(),
         std::nullopt},
        {"one spawn parameter short",
         [&] {
             // The first match lies inside "100.000000": the nine characters go from its third
             // character on, and the "10" left over joins the next line to make "100.000000"
             // again. Fifteen numbers remain, so the skill moves up into the place of the
             // sixteenth.
             std::string text = saveText("gv1");
             return text.erase(text.find("0.000000\n"), 9);
         }(),
         std::nullopt},
        {"a map name that runs more commands", saveText("gv1;quit"), std::nullopt},
        {"a map name in another folder", saveText("../gv1"), std::nullopt},
        {"a map name read as an option", saveText("-gv1"), std::nullopt},
        {"no map name", saveText(""), std::nullopt},
        {"the map line cut short", saveText("gv1").substr(0, saveText("gv1").find("gv1") + 3), std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto header = quake::parseSaveHeader(c.text);
        // A mismatch ends the test here, so past this line header and c.map are both set or both
        // empty, and *c.map below can be read.
        ASSERT_EQ(header.has_value(), c.map.has_value());
        if (!header)
            continue;
        EXPECT_EQ(header->mapName, *c.map);
        EXPECT_EQ(header->skill, c.skill);
        // The comment keeps its underscores, and in the DOS case it must come back without the
        // carriage return.
        EXPECT_EQ(header->comment, comment);
    }
}

TEST(SaveHeader, LooksNoFurtherThanTheHeadLimit) {
    // A comment that pushes the map past the head: the engine would read it, but no save
    // of an engine has one, and the reader never looks further.
    std::string comment(quake::kSaveHeadLimit, 'x');
    EXPECT_FALSE(quake::parseSaveHeader(saveText("gv1", "1", comment)));
    // A comment of 200 letters is still read, so what refuses the text above is the distance to
    // the map and not a long comment as such.
    EXPECT_TRUE(quake::parseSaveHeader(saveText("gv1", "1", std::string(200, 'x'))));
}

// FTE's own save as it writes it: one player of two slots, the settings, a map kept from
// an earlier level, the map, then the server flags.
std::string fteSaveText(const std::string& map, const std::string& skill = "2",
                        const std::string& version = "25000") {
    // The 2 after the comment is the number of player slots. The ranger and its block fill the
    // first; the empty line after the closing brace is the second, which has no player and so no
    // block.
    std::string text = version + "\nThe_Sunken_Vault____kills:__3/_42\n2\nranger\n{\n";
    for (int i = 0; i < 16; ++i)
        text += "\tparm" + std::to_string(i) + " 0x0 //0\n";
    // The block with gv1 is the map kept from earlier. The current map comes after it, so a parser
    // that took the first map name it met would answer gv1 where the tests expect gv1b.
    text += "\tparm_string \"\"\n}\n\n\\maxclients\\2\n\\*version\\1\n{\nskill\t\t\t\"" + skill +
            "\"\ndeathmatch\t\t\"0\"\n}\n{\ngv1\n}\n" + map + "\n0\n";
    return text;
}

TEST(FteSaveHeader, ReadsWhatTheEngineWrote) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> map;
        int skill = 2;
    };
    const std::string good = fteSaveText("gv1b");
    // Unlike the version 5 parser, this one does not refuse a skill out of range: 9 becomes 1.
    // Versions 25000 and 25001 are accepted and 667 is not. Cutting two characters from the end
    // removes the "0" line, so the map is complete but nothing follows it, and that is refused.
    const std::vector<Case> cases{
        {"a save", good, "gv1b", 2},
        {"of another kind of game", fteSaveText("gv1b", "3", "25001"), "gv1b", 3},
        {"a skill with a fraction", fteSaveText("GV1B", "1.000000"), "gv1b", 1},
        {"a skill out of range: the default", fteSaveText("gv1b", "9"), "gv1b", 1},
        {"a legacy version", fteSaveText("gv1b", "2", "667"), std::nullopt},
        {"a player's block never closed", good.substr(0, good.find("}")), std::nullopt},
        {"no player slots",
         [&] {
             // The line breaks are part of the search, so that it finds the 2 standing alone as
             // slot count and not the one that begins 25000 or ends the comment.
             std::string text = good;
             return text.replace(text.find("\n2\n"), 3, "\n0\n");
         }(),
         std::nullopt},
        {"a map name that runs more commands", fteSaveText("gv1b;quit"), std::nullopt},
        {"no server flags after the map", good.substr(0, good.size() - 2), std::nullopt},
        {"a save of the version 5 kind", saveText("gv1"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto header = quake::parseFteSaveHeader(c.text);
        ASSERT_EQ(header.has_value(), c.map.has_value());
        if (!header)
            continue;
        EXPECT_EQ(header->mapName, *c.map);
        EXPECT_EQ(header->skill, c.skill);
        EXPECT_EQ(header->comment, "The_Sunken_Vault____kills:__3/_42");
    }
}

class SaveFolder : public ::testing::Test {
  protected:
    TempDir dir;
    // A day back, so that a file stamped some minutes after it still lies in the past. A pipe,
    // folder or link made without a stamp has the present time and is newer than the stamped
    // files.
    fs::file_time_type base = fs::file_time_type::clock::now() - std::chrono::hours(24);

    fs::path folder(const std::string& name = "saves") const { return dir.path() / name; }
    // A file in the folder, made `age` minutes after the base time.
    fs::path save(const std::string& name, const std::string& text, int minutes,
                  const std::string& in = "saves") {
        // The name may hold folders of its own: "saves/quick/info.fsv" ends up in
        // saves/saves/quick below the temporary folder.
        fs::path file = folder(in) / name;
        writeFile(file, text);
        // Stamped after the writing, which would set the time to now again.
        fs::last_write_time(file, base + std::chrono::minutes(minutes));
        return file;
    }
    // "saves" is given before "other", and the test of equal times depends on that order.
    std::optional<SavedGame> newest(const std::vector<std::string>& maps = {"gv1", "gv1b"}) const {
        return quake::newestSave({folder(), folder("other")}, maps);
    }
};

TEST_F(SaveFolder, TheNewestSaveOfTheLevelsMaps) {
    save("s0.sav", saveText("gv1"), 10);
    save("s1.sav", saveText("gv1b", "3", "Below_the_Vault"), 20);
    save("s2.sav", saveText("e1m1"), 30); // another level's
    save("notes.txt", saveText("gv1"), 40);
    // notes.txt holds a good save at 40 minutes and s2.sav one at 30, yet s1.sav at 20 wins: a
    // wrong extension or map rules a file out however new it is.
    auto found = newest();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "s1");
    EXPECT_EQ(found->file, folder() / "s1.sav");
    EXPECT_EQ(found->mapName, "gv1b");
    EXPECT_EQ(found->skill, 3);
    EXPECT_EQ(found->comment, "Below_the_Vault");
    EXPECT_EQ(found->time, base + std::chrono::minutes(20));
}

TEST_F(SaveFolder, NewerFilesThatAreNoSavesArePassedOver) {
    save("s0.sav", saveText("gv1"), 10);
    struct Case {
        const char* what;
        // Gets the path of s9.sav; the two cases about names ignore it and write a file of their
        // own.
        std::function<void(const fs::path&)> make; // makes "s9.sav" (or another name) newest
    };
    const std::vector<Case> cases{
        {"a bad header", [&](const fs::path& f) { save(f.filename(), "5\nbroken\n", 50); }},
        {"a save of another version",
         [&](const fs::path& f) { save(f.filename(), "6" + saveText("gv1").substr(1), 50); }},
        {"a pipe", [&](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a folder", [&](const fs::path& f) { fs::create_directories(f); }},
        {"a link to nothing", [&](const fs::path& f) { fs::create_symlink("gone.sav", f); }},
        {"a huge file",
         [&](const fs::path& f) {
             save(f.filename(), saveText("gv1"), 50);
             // The header stays good and the size is one byte past the limit, so the size alone
             // must rule the file out.
             fs::resize_file(f, quake::kSaveFileLimit + 1);
             // Resizing counts as a change and sets the time to now, so the stamp is put back.
             fs::last_write_time(f, base + std::chrono::minutes(50));
         }},
        {"a name that is more than a name",
         [&](const fs::path&) { save("my save.sav", saveText("gv1"), 50); }},
        {"a name read as an option", [&](const fs::path&) { save("-quit.sav", saveText("gv1"), 50); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = folder() / "s9.sav";
        c.make(file);
        auto found = newest();
        ASSERT_TRUE(found);
        EXPECT_EQ(found->name, "s0");
        // Removes whatever the case made, a folder or a dead link too; absent names do no harm.
        // Something left over would take part in the next case.
        for (const char* name : {"s9.sav", "my save.sav", "-quit.sav"})
            fs::remove_all(folder() / name);
    }
}

TEST_F(SaveFolder, ALinkToASaveIsOneTheEngineLoads) {
    save("s0.sav", saveText("gv1"), 10);
    // The folder "kept" is not one of those searched, so this save can be found only through the
    // link, and it is the link's name that is returned.
    fs::path elsewhere = save("kept.sav", saveText("gv1b"), 30, "kept");
    fs::create_symlink(elsewhere, folder() / "s5.sav");
    auto found = newest();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "s5");
    EXPECT_EQ(found->mapName, "gv1b");
}

TEST_F(SaveFolder, TheExtensionInAnyLettersAndTheMapInAnyCase) {
    save("s0.sav", saveText("gv1"), 10);
    save("QUICK.SAV", saveText("GV1B"), 20);
    // The maps asked for and the map in the save are both in mixed case; the answer has it in
    // small letters.
    auto found = newest({"GV1", "Gv1b"});
    ASSERT_TRUE(found);
    // The engines add ".sav" only to a name without an extension.
    EXPECT_EQ(found->name, "QUICK.SAV");
    EXPECT_EQ(found->mapName, "gv1b");
}

TEST_F(SaveFolder, OfSavesAsNewAsEachOtherTheFirstFoldersThenTheFirstName) {
    // Three saves of the same minute, the expected one written last, in the preferred folder but
    // not the first file there.
    save("s3.sav", saveText("gv1"), 10, "other");
    save("s2.sav", saveText("gv1"), 10);
    save("s1.sav", saveText("gv1"), 10);
    auto found = newest();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->file, folder() / "s1.sav");
    // One minute newer outweighs the order of folders: time decides first, and folder and name
    // only when times are equal.
    save("s4.sav", saveText("gv1"), 11, "other");
    EXPECT_EQ(newest()->file, folder("other") / "s4.sav");
}

TEST_F(SaveFolder, FteSavesOfItsOwnBesideTheOthers) {
    save("s0.sav", saveText("gv1"), 10);
    // An FTE save is a folder below "saves" with an info.fsv in it, so the name to load is the
    // folder's, here "quick". The two newer ones drop out by map and by name, and quick at 20
    // minutes beats s0 at 10.
    save("saves/quick/info.fsv", fteSaveText("gv1b", "3"), 20);
    save("saves/old/info.fsv", fteSaveText("e1m1"), 30); // another level's
    save("saves/a b/info.fsv", fteSaveText("gv1"), 40);  // a name load cannot take
    auto found = newest();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "quick");
    EXPECT_EQ(found->file, folder() / "saves" / "quick" / "info.fsv");
    EXPECT_EQ(found->mapName, "gv1b");
    EXPECT_EQ(found->skill, 3);
    // Both kinds compete by time alone: 25 minutes beats the 20 of quick.
    save("s1.sav", saveText("gv1"), 25);
    EXPECT_EQ(newest()->name, "s1");
}

TEST_F(SaveFolder, NothingWhenNoSaveIsOfTheLevel) {
    EXPECT_FALSE(newest()); // neither folder exists
    save("s0.sav", saveText("e1m1"), 10);
    EXPECT_FALSE(newest());
    // An empty list of maps matches nothing; it does not mean a search for saves of whatever map.
    EXPECT_FALSE(newest({}));
}

TEST(SaveFolders, WhereEachEngineKeepsItsSaves) {
    UserPlaces places;
    places.home = "/home/ranger";
    places.dataHome = "/home/ranger/.local/share";
    // userFolder stays empty where the engine brings none. For vkQuake and FTE the expected folder
    // is then formed from the home folder.
    auto engine = [](const std::string& name, quake::EngineFamily family, const fs::path& userFolder = {},
                     const std::string& app = {}) {
        quake::Engine e;
        e.name = name;
        e.family = family;
        e.userFolder = userFolder;
        e.flatpakApp = app;
        return e;
    };
    using F = quake::EngineFamily;
    const std::string base = "/games/quake/";
    struct Case {
        const char* what;
        quake::Engine engine;
        Paths folders;
    };
    // The lists are compared in order: a folder of the user's comes before the one in the Quake
    // folder. Only quakespasm with a user folder leaves the second out. A Flatpak has its home
    // below .var/app and its app id, so vkQuake's .vkquake moves there.
    const std::vector<Case> cases{
        {"Debian's quakespasm: only its user folder",
         engine("quakespasm", F::quakespasm, "/home/ranger/.quakespasm"),
         {"/home/ranger/.quakespasm/grimvale"}},
        {"a quakespasm built without one", engine("quakespasm", F::quakespasm), {"/games/quake/grimvale"}},
        {"ironwail",
         engine("ironwail", F::quakespasm, "/home/ranger/.ironwail"),
         {"/home/ranger/.ironwail/grimvale", "/games/quake/grimvale"}},
        {"vkQuake",
         engine("vkquake", F::quakespasm),
         {"/home/ranger/.vkquake/grimvale", "/games/quake/grimvale"}},
        {"an engine of another name", engine("tyrquake", F::quakespasm), {"/games/quake/grimvale"}},
        {"DarkPlaces",
         engine("darkplaces", F::darkplaces, "/home/ranger/.darkplaces"),
         {"/home/ranger/.darkplaces/grimvale", "/games/quake/grimvale"}},
        {"FTE", engine("fteqw", F::fte), {"/home/ranger/.fte/grimvale", "/games/quake/grimvale"}},
        {"quake.exe", engine("quake.exe", F::quakeExe), {"/games/quake/grimvale"}},
        {"a Flatpak vkQuake",
         engine("vkquake (Flatpak)", F::quakespasm, {}, "io.github.Novum.vkQuake"),
         {"/home/ranger/.var/app/io.github.Novum.vkQuake/.vkquake/grimvale", "/games/quake/grimvale"}},
        {"a Flatpak of another name",
         engine("org.example.Q (Flatpak)", F::quakespasm, {}, "org.example.Q"),
         {"/games/quake/grimvale"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(quake::saveFolders(c.engine, base, "grimvale", places), c.folders);
    }
    // Without a home the .vkquake folder is left out, not turned into a path from the root.
    places.home.clear(); // no HOME: nothing under it
    EXPECT_EQ(quake::saveFolders(engine("vkquake", F::quakespasm), base, "grimvale", places),
              Paths{"/games/quake/grimvale"});
}

TEST(SaveFolders, TheLayoutsBaseFolderWhateverTheQuakeFolder) {
    // An engine that cannot read the Quake folder as it is starts on the launcher's own base.
    quake::GameLayout layout;
    // quakeDir and baseDir differ on purpose: the answer has to be the grimvale folder below
    // baseDir, with nothing from /steam/Quake. The empty UserPlaces adds no folder of its own.
    layout.place = quake::GameLayout::Place::ownBase;
    layout.quakeDir = "/steam/Quake";
    layout.baseDir = "/home/ranger/.local/share/grimvale/quake";
    layout.gameDir = layout.baseDir / "grimvale";
    quake::Engine engine;
    engine.name = "tyrquake";
    EXPECT_EQ(quake::saveFolders(engine, layout, UserPlaces{}), Paths{layout.gameDir});
}

} // namespace
