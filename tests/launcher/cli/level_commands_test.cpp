/*
 * Runs the launcher's list, install, play and uninstall commands against a throwaway CD and Quake
 * folder, then checks their status, their output and the files left behind. setup() ties the
 * commands to the fixture's two string streams, so a test reads what a command printed from out
 * and err; both keep growing until a test clears them. Tests that play a level either replace the
 * start function to record the request, or put a shell script in place of quake.exe to see how a
 * real process is watched.
 */
#include "launcher/cli/level_commands.h"

#include "launcher/cli/terminal.h"
#include "launcher/core/settings/settings.h"
#include "tests/launcher/core/fixtures.h"
#include "tests/launcher/core/music_fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace launcher::cli {
namespace {

using core::settings::SettingsStore;

namespace fs = std::filesystem;
using core::testing::TempDir;
using core::testing::writeFile;

TEST(TitleForTerminal, ShowsWindows1252AsUtf8AndNoControlCharacter) {
    // The title is in Windows-1252 and the shown text in UTF-8: byte 80 becomes the three bytes of
    // the euro sign, while control characters and the five bytes that code page leaves undefined
    // come out as \x and two hex digits. The literal before "board" is split because a hex escape
    // would otherwise take the b as one more digit. The title with a zero byte needs its length of
    // 3, or it would end at the N.
    const struct {
        std::string title, shown;
    } cases[] = {
        {"D\xE9j\xE0 Vu", "D\xC3\xA9j\xC3\xA0 Vu"},
        {"\x80uro", "\xE2\x82\xACuro"},
        {"Clip\x1B]52;c;aGk=\x07"
         "board",
         "Clip\\x1b]52;c;aGk=\\x07board"},
        {"Two\r\nlines\x7F", "Two\\x0d\\x0alines\\x7f"},
        {"C1\x81\x8D\x8F\x90\x9D", "C1\\x81\\x8d\\x8f\\x90\\x9d"},
        {std::string("N\0L", 3), "N\\x00L"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titleForTerminal(c.title), c.shown) << c.shown;
}

// A small CD and a Quake folder, for the commands themselves; the CD is read from its
// folder and from the same files with no path on disk, as from an image.
class LevelCommands : public ::testing::TestWithParam<core::testing::MediumKind> {
  protected:
    // The first title holds a comma, quotes and accents, so its CSV field is quoted and its inner
    // quotes are doubled; it reads back as one title with "Again" in single pairs of quotes. An
    // empty quake.exe is enough for installing.
    void SetUp() override {
        writeFile(dir.path() / "cd" / "levels.csv",
                  "Title,Directory,DirSize,LevelName,AuthorFile,DescFile,ScreenFile\r\n"
                  "\"D\xE9j\xE0 Vu, \"\"Again\"\"\",dv,10,dv1,,,\r\n"
                  "Plain,pl,10,pl1,,,\r\n");
        writeFile(dir.path() / "cd" / "levels" / "dv" / "dv1.bsp", "BSP");
        writeFile(dir.path() / "cd" / "levels" / "pl" / "pl1.bsp", "BSP");
        writeFile(dir.path() / "quake" / "quake.exe", "");
        std::filesystem::create_directories(dir.path() / "quake" / "id1");
    }

    // Nothing of the user's is looked at: no roots, no home, no PATH.
    LevelCommandSetup setup() {
        // The other members of Places stay at their defaults, so only the settings file is set,
        // and it lies in the temporary folder.
        core::Places places;
        places.settingsFile = dir.path() / "Grimvale.ini";
        return {places, core::testing::mediumOf(dir.path() / "cd", GetParam()), dir.folder("quake"), out,
                err};
    }

    TempDir dir;
    std::ostringstream out, err;
};

TEST_P(LevelCommands, InstallsListsPlaysAndUninstallsATitleWithQuotesCommaAndAccents) {
    auto s = setup();
    // The user types UTF-8 in lower case while the catalogue holds Windows-1252 with capitals, so
    // the match has to convert the text and ignore case.
    const std::string typed = "d\xC3\xA9j\xC3\xA0 vu, \"again\"";
    ASSERT_EQ(installLevels(s, {typed}, false), kCommandDone) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "quake" / "Grimvale" / "maps" / "dv1.bsp"));
    ASSERT_EQ(listLevels(s), kCommandDone);
    EXPECT_NE(out.str().find("D\xC3\xA9j\xC3\xA0 Vu, \"Again\"\tinstalled\tdv1\n"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("Plain\tavailable\tpl1\n"), std::string::npos);

    common::LaunchRequest started;
    // Records the request and starts /bin/true in its place, so playLevel still gets a real
    // process to watch, one that ends at once with status 0.
    s.start = [&](const common::LaunchRequest& request) {
        started = request;
        return common::startWatched({"/bin/true", {}, {}});
    };
    ASSERT_EQ(playLevel(s, typed), kCommandDone) << err.str();
    EXPECT_EQ(started.arguments, (std::vector<std::string>{"-game", "grimvale", "+map", "dv1"}));
    EXPECT_EQ(playLevel(s, "Plain"), kCommandFailed) << "not installed";

    // No title is named here; the true flag alone makes the command take the installed level.
    ASSERT_EQ(uninstallLevels(s, {}, true), kCommandDone) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "quake" / "Grimvale" / "maps" / "dv1.bsp"));
    // The section name is the title in the catalogue's own Windows-1252 bytes, not the UTF-8 that
    // was typed.
    auto store = SettingsStore::open(dir.path() / "Grimvale.ini");
    EXPECT_TRUE(store.readString("D\xE9j\xE0 Vu, \"Again\"", "LevelFileName").empty());
}

// The music's line comes after the levels' lines, for a CD with audio tracks only; a
// track the CD cannot read is told on stderr while the level counts as installed.
TEST_P(LevelCommands, ListSaysWhetherTheMusicIsInstalled) {
    auto s = setup();
    ASSERT_EQ(listLevels(s), kCommandDone);
    EXPECT_EQ(out.str().find("Music"), std::string::npos) << "a folder has no audio tracks";

    // Adds two audio tracks on top of the files of the current medium. The test keeps its own
    // pointer to the object, so a later change to unreadable also reaches the commands through
    // s.medium.
    auto medium = std::make_shared<core::testing::AudioMedium>();
    medium->files = s.medium;
    medium->addTrack(2, core::testing::toneSamples(440, 0.5, 4410));
    medium->addTrack(3, core::testing::toneSamples(440, 0.5, 4410));
    medium->unreadable = {3};
    s.medium = medium;
    out.str("");
    ASSERT_EQ(listLevels(s), kCommandDone);
    // Comparing everything from "Plain" to the end also proves that nothing follows the music
    // line.
    EXPECT_EQ(out.str().substr(out.str().find("Plain")), "Plain\tavailable\tpl1\nMusic: not installed\n");

    ASSERT_EQ(installLevels(s, {"Plain"}, false), kCommandDone) << err.str();
    // out still holds the list printed before. Its "not installed" is followed by a line end and
    // not by a tab, so the search finds the line of the install.
    EXPECT_EQ(out.str().substr(out.str().find("installed\t")), "installed\tPlain\n");
    EXPECT_EQ(err.str(),
              "grimvale: Music not installed: track 3: memory.iso: a sector of an audio track cannot "
              "be read\n");
    out.str("");
    ASSERT_EQ(listLevels(s), kCommandDone);
    EXPECT_EQ(out.str().substr(out.str().find("Plain")),
              "Plain\tinstalled\tpl1\nMusic: 1 of 2 tracks installed\n");

    medium->unreadable.clear();
    // Installing another level tries the music again: track 3 can now be read, and the count goes
    // from 1 of 2 to both tracks.
    ASSERT_EQ(installLevels(s, {"D\xC3\xA9j\xC3\xA0 vu, \"again\""}, false), kCommandDone) << err.str();
    out.str("");
    ASSERT_EQ(listLevels(s), kCommandDone);
    EXPECT_NE(out.str().find("\nMusic: installed (2 tracks)\n"), std::string::npos) << out.str();
}

TEST_P(LevelCommands, FailuresAreMessagesAndStatusOne) {
    auto s = setup();
    // err is not cleared in this test, so each check looks for its own words among the messages
    // gathered so far.
    EXPECT_EQ(installLevels(s, {"Nothing Like It"}, false), kCommandFailed);
    EXPECT_NE(err.str().find("no level titled 'Nothing Like It'"), std::string::npos);
    // The CD folder exists but has no quake.exe, so the failure is about what the folder holds and
    // not about a missing folder.
    s.quakeDir = dir.folder("cd");
    EXPECT_EQ(installLevels(s, {"Plain"}, false), kCommandFailed);
    EXPECT_NE(err.str().find("no Quake in"), std::string::npos) << err.str();
    s.medium = core::testing::mediumOf(dir.path() / "quake", GetParam()); // no levels.csv
    EXPECT_EQ(listLevels(s), kCommandFailed);
    EXPECT_NE(err.str().find("levels.csv"), std::string::npos);
}

// --play watches the engine's first seconds: one that ends with an error at once fails the
// command with the engine's last line; one that gets going, or ends well, does not.
TEST_P(LevelCommands, PlayTellsAnEngineThatFailsAtOnce) {
    // engine is the body of a shell script, to which the loop adds the #!/bin/sh line.
    struct Case {
        const char* engine;
        int status;
        const char* err;
    };
    // The first engine writes to both streams, and the message must carry the line from stderr.
    // The second leaves its process id for the test: it writes a temporary file and renames it, so
    // a half-written number is never seen, and exec keeps the same id for sleep. Its "../running"
    // lands in the temporary folder only if the engine is started inside the quake folder.
    const Case cases[] = {
        {"echo 'Quake 1.09'\necho \"Couldn't load gfx/colormap.lmp\" >&2\nexit 1\n", kCommandFailed,
         "grimvale: quake.exe ended at once: Couldn't load gfx/colormap.lmp\n"},
        {"echo $$ > ../running.tmp; mv ../running.tmp ../running\nexec sleep 60\n", kCommandDone, ""},
        {"echo 'Quake 1.09'\nexit 0\n", kCommandDone, ""},
    };
    auto s = setup();
    ASSERT_EQ(installLevels(s, {"Plain"}, false), kCommandDone) << err.str();
    const fs::path engine = dir.path() / "quake" / "quake.exe";
    for (const Case& c : cases) {
        writeFile(engine, std::string("#!/bin/sh\n") + c.engine);
        // The script needs the execute permission, or the system would refuse to start it.
        fs::permissions(engine, fs::perms::owner_all);
        // Cleared in each round, since the comparison below is with the whole text.
        err.str("");
        EXPECT_EQ(playLevel(s, "Plain"), c.status) << c.engine;
        EXPECT_EQ(err.str(), c.err);
    }
    const std::string running = core::testing::readFile(dir.path() / "running");
    // std::stol throws on empty text, so the test stops here if the second engine left no id.
    ASSERT_FALSE(running.empty());
    const pid_t stillRunning = static_cast<pid_t>(std::stol(running));
    // Signal 0 delivers nothing; kill only reports whether the process id exists. The real signal
    // comes afterwards, so that sleep does not stay behind for its 60 seconds.
    EXPECT_EQ(::kill(stillRunning, 0), 0) << "the engine ended with the command";
    ::kill(stillRunning, SIGTERM);
}

// --play takes this start's skill, engine and continue over the level's own choices, which
// --list shows where a level has them.
TEST_P(LevelCommands, PlayTakesSkillEngineAndContinueAndListShowsTheLevelsChoices) {
    auto s = setup();
    ASSERT_EQ(installLevels(s, {"Plain"}, false), kCommandDone) << err.str();
    const fs::path engine = dir.path() / "engines" / "ironwail";
    writeFile(engine, "#!/bin/sh\n");
    fs::permissions(engine, fs::perms::owner_all);
    {
        // The block ends the store's life before listLevels reads the same settings file.
        auto store = SettingsStore::open(dir.path() / "Grimvale.ini");
        store.writeString("Plain", "Skill", "hard");
        store.writeString("Plain", "Engine", engine.string());
        store.release();
    }
    out.str("");
    ASSERT_EQ(listLevels(s), kCommandDone);
    // The skill is stored as "hard" but listed as "Hard"; the engine is listed with its full path.
    EXPECT_NE(out.str().find("Plain\tinstalled\tpl1\tSkill=Hard\tEngine=" + engine.string() + "\n"),
              std::string::npos)
        << out.str();
    // The line end straight after dv1 shows that no choice columns follow.
    EXPECT_NE(out.str().find("\tavailable\tdv1\n"), std::string::npos)
        << "choices shown for a level not installed";

    const std::string quakeExe = (dir.path() / "quake" / "quake.exe").string();
    const std::string base = (dir.path() / "quake").string();
    struct Case {
        const char* what;
        core::quake::StartChoices choices;
        int status;
        std::vector<std::string> line; // program and arguments; empty: nothing started
    };
    // An engine outside the Quake folder is given -basedir, and hard becomes "+skill 2". With
    // quake.exe itself and normal skill both arguments drop out, although the level's own choices
    // are still hard and the other engine. Continue with no save must fail before anything is
    // started, so its expected line is empty.
    const Case cases[] = {
        {"the level's own",
         {},
         kCommandDone,
         {engine.string(), "-basedir", base, "-game", "grimvale", "+skill", "2", "+map", "pl1"}},
        {"this start's skill and engine",
         {quakeExe, core::quake::Skill::normal, false},
         kCommandDone,
         {quakeExe, "-game", "grimvale", "+map", "pl1"}},
        {"continue without a save", {quakeExe, {}, true}, kCommandFailed, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> line;
        // The function refers to this round's line, so it is set anew in each round; line stays
        // empty when playLevel never calls it.
        s.start = [&](const common::LaunchRequest& request) {
            line = {request.program.string()};
            line.insert(line.end(), request.arguments.begin(), request.arguments.end());
            return common::startWatched({"/bin/true", {}, {}});
        };
        err.str("");
        EXPECT_EQ(playLevel(s, "plain", c.choices), c.status) << c.what << ": " << err.str();
        EXPECT_EQ(line, c.line) << c.what;
    }
    // err was cleared at the start of the last round, so it holds only the message of the continue
    // case.
    EXPECT_EQ(err.str(),
              "grimvale: no saved game of Plain in " + base + "/grimvale (start it without --continue)\n");
}

INSTANTIATE_TEST_SUITE_P(Media, LevelCommands,
                         ::testing::Values(core::testing::MediumKind::folder,
                                           core::testing::MediumKind::memory),
                         core::testing::mediumKindName);

} // namespace
} // namespace launcher::cli
