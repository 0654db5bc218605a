/*
 * Runs startLevel on a made-up Quake folder and settings file, and judges it by its outcome, the
 * launch request it makes and the status texts and cues it reports. The first fixture builds the
 * start, and a replaced program function records the request in place of running an engine. The
 * second fixture adds another engine, recorded level files and stored choices, to test how these
 * combine with the choices of a single start and how a saved game is continued. The last test
 * covers storing the choices, without starting anything.
 */
#include "launcher/core/quake/level_start.h"

#include "launcher/core/settings/settings.h"
#include "tests/launcher/core/fixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace launcher::core {
namespace {

using namespace testing;
using Strings = std::vector<std::string>;

// A Quake folder with its own quake.exe, a level recorded as installed, and nothing of the
// machine's looked at: no home, no PATH, an empty system.
class LevelStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        makeQuake(dir.path() / "quake");
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        // This record is what startLevel turns into "+map pl1"; the title "Plain" in start() leads
        // to it.
        store.writeString("Plain", "LevelFileName", "pl1");
        store.release();
    }
    // currentQuakeDir is held by reference, so a start that changes the folder shows in the
    // fixture. "Ready" is the text the status lines begin with, and "-nosound" stands for the
    // user's extra arguments, which land after "-game grimvale". The default program would launch
    // a real process, so tests that expect a start pass their own.
    quake::LevelStart start(const std::string& given, quake::ProgramStart program = common::startWatched) {
        return {{settings, {}, "Ready", UserPlaces{"", "", dir.path() / "sys", "", ""}},
                currentQuakeDir,
                given,
                "Plain",
                {"-nosound"},
                std::move(program)};
    }

    // Declared before settings, whose initialiser uses its path; members are initialised in this
    // order.
    TempDir dir;
    fs::path settings = dir.path() / "Grimvale.ini";
    std::string currentQuakeDir;
    // Keeps collecting over the starts of one test, so a later check on cues covers the earlier
    // starts too.
    RecordingFeedback ui;
};

TEST_F(LevelStartTest, StartsTheRecordedMapAndTellsEachStep) {
    common::LaunchRequest asked;
    quake::LevelStart s = start(dir.folder("quake"), [&](const common::LaunchRequest& request) {
        asked = request;
        return common::startWatched({"/bin/true", {}, {}});
    });
    quake::LevelStartResult result = quake::startLevel(s, ui);
    EXPECT_EQ(result.outcome, quake::LevelStartOutcome::started);
    ASSERT_TRUE(result.started.program);
    EXPECT_EQ(asked.arguments, (Strings{"-game", "grimvale", "-nosound", "+map", "pl1"}));
    // \x97 is the dash in Windows-1252, the encoding of the status texts. The closing empty text
    // clears the line once the start is done.
    EXPECT_EQ(ui.statuses, (Strings{"Ready \x97 quake.exe", "Running Quake", ""}));
    EXPECT_EQ(ui.cues, Strings{"guncock.wav"});
    EXPECT_EQ(ui.position, 0);
    EXPECT_EQ(currentQuakeDir, dir.folder("quake")) << "the folder of a start is kept for the run";
}

// What does not start comes back to the caller to tell; the folder of this run changes
// only once Quake is about to start.
TEST_F(LevelStartTest, WhatDoesNotStartIsAnOutcome) {
    // The engine is found here and the launch itself fails: a null program with an error text,
    // which has to reach the caller unchanged.
    quake::LevelStart refused = start(dir.folder("quake"), [](const common::LaunchRequest&) {
        return common::WatchedStart{nullptr, "no permission"};
    });
    quake::LevelStartResult notStarted = quake::startLevel(refused, ui);
    EXPECT_EQ(notStarted.outcome, quake::LevelStartOutcome::notStarted);
    EXPECT_EQ(notStarted.started.error, "no permission");
    EXPECT_EQ(ui.status(), "");

    // Emptied after the refused start, so the checks below show that the starts without a Quake or
    // an engine leave the folder alone.
    currentQuakeDir.clear();
    quake::LevelStart none = start("");
    EXPECT_EQ(quake::startLevel(none, ui).outcome, quake::LevelStartOutcome::noQuake);
    EXPECT_EQ(ui.status(), "Ready");
    EXPECT_EQ(currentQuakeDir, "");

    // With pak0.pak in id1 the folder still counts as a Quake, so the missing program gives
    // noEngine and not noQuake.
    fs::remove(dir.path() / "quake" / "quake.exe");
    writeFile(dir.path() / "quake" / "id1" / "pak0.pak", "PACK");
    quake::LevelStart noEngine = start(dir.folder("quake"));
    quake::LevelStartResult result = quake::startLevel(noEngine, ui);
    EXPECT_EQ(result.outcome, quake::LevelStartOutcome::noEngine);
    EXPECT_EQ(ui.status(), "Ready \x97 no Quake engine found");
    EXPECT_EQ(currentQuakeDir, "");
    // The single cue comes from the refused start, which got as far as launching; the two after it
    // added none.
    EXPECT_EQ(ui.cues, Strings{"guncock.wav"}) << "a cue without a start";

    // An empty folder name was an outcome above, but a named folder that holds no Quake is an
    // exception.
    quake::LevelStart notQuake = start(dir.folder("sys"));
    EXPECT_THROW(quake::startLevel(notQuake, ui), std::runtime_error);
}

// A save of the engines' text format, made on `map`.
void writeSave(const fs::path& file, const std::string& map, fs::file_time_type time) {
    std::string text = "5\nPlain_kills:_____0/10\n";
    for (int i = 0; i < 16; ++i)
        text += "0.000000\n";
    text += "2.000000\n" + map + "\n";
    writeFile(file, text);
    // Set by hand after writing, because writing stamps the file with the present time and saves
    // made moments apart could not be told apart by age.
    fs::last_write_time(file, time);
}

// The level's own choices, and what one start asks for over them, decide the start line.
class LevelChoicesTest : public LevelStartTest {
  protected:
    // Builds on the base fixture's folder and record. The files recorded give the level two maps,
    // pl1 and PL1B, the second in capitals; the .wad is no map.
    void SetUp() override {
        LevelStartTest::SetUp();
        writeFile(dir.path() / "bin" / "ironwail", "#!/bin/sh\n");
        // The script needs the execute permission to count as a program on the PATH.
        fs::permissions(dir.path() / "bin" / "ironwail", fs::perms::owner_all);
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        const fs::path maps = dir.path() / "quake" / "Grimvale" / "maps";
        store.writeString("Plain", "File1", (maps / "pl1.bsp").string());
        store.writeString("Plain", "File2", (maps / "PL1B.BSP").string());
        store.writeString("Plain", "File3", (maps / "textures" / "pl.wad").string());
        store.release();
        fs::create_directories(maps);
        // The files are recorded under "Grimvale" while the engine is told "-game grimvale", which
        // a case-sensitive file system would treat as another folder. The link's target is
        // relative to the quake folder.
        fs::create_directory_symlink("Grimvale", dir.path() / "quake" / "grimvale"); // as the install made it
    }
    quake::LevelStartResult startWith(const quake::StartChoices& choices) {
        quake::LevelStart s = start(dir.folder("quake"), [&](const common::LaunchRequest& request) {
            asked = request;
            return common::startWatched({"/bin/true", {}, {}});
        });
        // The base fixture leaves the PATH empty; this entry is what lets the bare name "ironwail"
        // be found.
        s.search.places->path = (dir.path() / "bin").string();
        // Cleared so that a start which launches nothing leaves an empty program, not the request
        // of the start before.
        asked = {};
        return quake::startLevel(s, ui, choices);
    }
    // Empty strings are written as well, so a case without choices overwrites those the case
    // before it stored.
    void storeChoices(const std::string& engine, const std::string& skill) {
        settings::SettingsStore store = settings::SettingsStore::open(settings);
        store.writeString("Plain", "Engine", engine);
        store.writeString("Plain", "Skill", skill);
        store.release();
    }
    common::LaunchRequest asked;
};

TEST_F(LevelChoicesTest, TheLevelsChoicesAndThisStartsDecide) {
    const std::string quakeExe = (dir.path() / "quake" / "quake.exe").string();
    const std::string ironwail = (dir.path() / "bin" / "ironwail").string();
    const std::string base = (dir.path() / "quake").string();
    struct Case {
        const char* what;
        std::string engine, skill; // stored for the level
        // In order: engine, skill, and whether to continue a save. An empty engine or unset skill
        // leaves the decision to the level's stored choice.
        quake::StartChoices choices;
        Strings line; // program and arguments
    };
    // This start's choice beats the level's, and the level's beats the first engine found. Easy,
    // Hard and Nightmare become "+skill" 0, 2 and 3, while Normal adds nothing. With Hard stored,
    // an unset skill therefore gives "+skill 2", but Normal chosen for this start gives no
    // "+skill" at all. ironwail lies outside the Quake folder and is told where it is by
    // "-basedir"; quake.exe needs no such argument.
    const Case cases[] = {
        {"nothing chosen: as always", "", "", {}, {quakeExe, "-game", "grimvale", "-nosound", "+map", "pl1"}},
        {"the level's skill",
         "",
         "Hard",
         {},
         {quakeExe, "-game", "grimvale", "-nosound", "+skill", "2", "+map", "pl1"}},
        {"a skill in any case",
         "",
         "nightmare",
         {},
         {quakeExe, "-game", "grimvale", "-nosound", "+skill", "3", "+map", "pl1"}},
        {"this start's skill over the level's",
         "",
         "Hard",
         {"", quake::Skill::easy, false},
         {quakeExe, "-game", "grimvale", "-nosound", "+skill", "0", "+map", "pl1"}},
        {"Normal for this start over the level's",
         "",
         "Hard",
         {"", quake::Skill::normal, false},
         {quakeExe, "-game", "grimvale", "-nosound", "+map", "pl1"}},
        {"a skill that cannot be read is Normal",
         "",
         "very hard",
         {},
         {quakeExe, "-game", "grimvale", "-nosound", "+map", "pl1"}},
        {"the level's engine",
         ironwail,
         "",
         {},
         {ironwail, "-basedir", base, "-game", "grimvale", "-nosound", "+map", "pl1"}},
        {"the level's engine gone: the first found",
         (dir.path() / "gone").string(),
         "Easy",
         {},
         {quakeExe, "-game", "grimvale", "-nosound", "+skill", "0", "+map", "pl1"}},
        {"this start's engine over the level's",
         ironwail,
         "",
         {quakeExe, {}, false},
         {quakeExe, "-game", "grimvale", "-nosound", "+map", "pl1"}},
        {"this start's engine for a level without one",
         "",
         "",
         {"ironwail", {}, false},
         {ironwail, "-basedir", base, "-game", "grimvale", "-nosound", "+map", "pl1"}},
    };
    for (const Case& c : cases) {
        storeChoices(c.engine, c.skill);
        quake::LevelStartResult result = startWith(c.choices);
        EXPECT_EQ(result.outcome, quake::LevelStartOutcome::started) << c.what;
        // Program and arguments are joined into one list, so a single comparison covers the whole
        // command line and its order.
        Strings line{asked.program.string()};
        line.insert(line.end(), asked.arguments.begin(), asked.arguments.end());
        EXPECT_EQ(line, c.line) << c.what;
    }
}

// An engine chosen for the level that does not read the game folder it was installed in (the
// Quake folder changed since) gives way to the first found, as the run screen shows it.
TEST_F(LevelChoicesTest, TheLevelsEngineThatCannotSeeItGivesWay) {
    const std::string ironwail = (dir.path() / "bin" / "ironwail").string();
    // Stored as a working engine, so without the change to File1 below it would be the one
    // started.
    storeChoices(ironwail, "");
    settings::SettingsStore store = settings::SettingsStore::open(settings);
    // Moves the recorded map to a game folder under "elsewhere", while the start still uses the
    // quake folder.
    store.writeString("Plain", "File1",
                      (dir.path() / "elsewhere" / "grimvale" / "maps" / "pl1.bsp").string());
    store.release();
    fs::create_directories(dir.path() / "elsewhere" / "grimvale" / "maps");
    ASSERT_EQ(startWith({}).outcome, quake::LevelStartOutcome::started);
    EXPECT_EQ(asked.program, dir.path() / "quake" / "quake.exe");
    // The records are the same as before; naming the engine for this start is the one difference.
    ASSERT_EQ(startWith({ironwail, {}, false}).outcome, quake::LevelStartOutcome::started);
    EXPECT_EQ(asked.program, ironwail) << "this start's engine is taken as asked";
}

// Continuing loads the newest save made on any map of the level, where the engine keeps
// saves; the skill is the save's own. No save: nothing starts and the status line says so.
TEST_F(LevelChoicesTest, ContinueLoadsTheNewestSaveOfTheLevelsMaps) {
    // Hard is stored so that the last check can show it is not used: "+load" stands in place of
    // both "+skill" and "+map".
    storeChoices("", "Hard");
    quake::LevelStartResult none = startWith({"", {}, true});
    EXPECT_EQ(none.outcome, quake::LevelStartOutcome::noSave);
    EXPECT_EQ(ui.status(), "No saved game");
    EXPECT_TRUE(asked.program.empty()) << "started without a save";

    const fs::path game = dir.path() / "quake" / "Grimvale";
    const auto now = fs::file_time_type::clock::now();
    // s2 is the newest but was made on e1m1, which is not among the level's recorded files. Of the
    // other two, s1 is one hour old and s0 two, so s1 is loaded, although its map is the level's
    // second and not the one a plain start opens.
    writeSave(game / "s0.sav", "pl1", now - std::chrono::hours(2));
    writeSave(game / "s1.sav", "PL1B", now - std::chrono::hours(1));
    writeSave(game / "s2.sav", "e1m1", now); // another game's map
    quake::LevelStartResult result = startWith({"", {}, true});
    ASSERT_EQ(result.outcome, quake::LevelStartOutcome::started);
    // A fatal check, because the save is dereferenced next.
    ASSERT_TRUE(result.save);
    EXPECT_EQ(result.save->name, "s1");
    EXPECT_EQ(asked.arguments, (Strings{"-game", "grimvale", "-nosound", "+load", "s1"}));
}

// The choices live in the level's section and nowhere else: a level that is not installed
// gets no section, a default adds no value, and the uninstall's removal of the section
// takes them.
TEST(LevelChoicesStore, KeptInTheInstalledLevelsSectionOnly) {
    TempDir dir;
    const fs::path file = dir.path() / "Grimvale.ini";
    settings::SettingsStore store = settings::SettingsStore::open(file);
    store.writeString("Plain", "LevelFileName", "pl1");
    // "Other" has no record in the store, so the write is refused with false, even though the
    // choices themselves are set.
    EXPECT_FALSE(quake::writeLevelChoices(store, "Other", {"/bin/x", quake::Skill::hard}));
    EXPECT_EQ(store.sections().size(), 1u) << "a section for a level not installed";
    // Accepted, yet the section keeps its one value, LevelFileName, because default choices are
    // not written.
    EXPECT_TRUE(quake::writeLevelChoices(store, "Plain", {}));
    EXPECT_EQ(store.sections()[0].values.size(), 1u) << "defaults written";
    // Released first, since the calls below take the file's path and have to find the section
    // there.
    store.release();

    // Written as "plain" and read as "PLAIN": titles match in any case, and the file keeps the
    // section's first spelling, as the text check below shows.
    EXPECT_TRUE(quake::storeLevelChoices(file, "plain", {"/usr/games/quakespasm", quake::Skill::nightmare}));
    EXPECT_EQ(quake::storedLevelChoices(file, "PLAIN"),
              (quake::LevelChoices{"/usr/games/quakespasm", quake::Skill::nightmare}));
    EXPECT_NE(
        readFile(file).find("[Plain]\nLevelFileName=pl1\nEngine=/usr/games/quakespasm\nSkill=Nightmare\n"),
        std::string::npos)
        << readFile(file);
    EXPECT_EQ(settings::SettingsStore::open(file).readString("Main", "Engine"), "")
        << "the program-wide choice";
    // Storing the defaults over earlier choices has to undo them, or the old engine and Nightmare
    // would still be read back.
    EXPECT_TRUE(quake::storeLevelChoices(file, "Plain", {}));
    EXPECT_EQ(quake::storedLevelChoices(file, "Plain"), quake::LevelChoices{});
}

} // namespace
} // namespace launcher::core
