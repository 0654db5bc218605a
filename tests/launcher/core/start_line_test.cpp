// The start line of every kind of engine at every skill, new or continued.
#include "launcher/core/quake/engine_launch.h"

#include "fixtures.h"

#include <gtest/gtest.h>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

using Strings = std::vector<std::string>;

// One row of the expectations: an engine, where the game sits for it, and the words its command
// line must begin with. The test adds the words after those itself, since they are the same for
// each kind.
struct EngineKind {
    const char* what;
    quake::Engine engine;
    quake::GameLayout::Place place;
    Strings before; // the program and what comes before the game's start
};

// Five kinds times six beginnings give thirty command lines. Each is compared as a whole list, so
// a word too many, a missing one or a changed order fails as much as a wrong one.
TEST(StartLine, EveryEngineKindAtEverySkillNewOrContinued) {
    TempDir dir;
    const fs::path quakeDir = dir.path() / "Quake", own = dir.path() / "own";
    // The only file made here. The other programs are just paths and the launcher's own base is
    // never created, because the test builds start requests and starts nothing.
    writeFile(quakeDir / "QUAKE.EXE", "MZ");
    const std::string q = quakeDir.string(), o = own.string();
    auto engine = [](quake::EngineFamily family, const char* program, const char* app = "") {
        quake::Engine e;
        e.family = family;
        e.program = program;
        e.flatpakApp = app;
        return e;
    };
    // The program path depends on the temporary folder, so it is set after the helper has filled
    // in the rest.
    quake::Engine wine = engine(quake::EngineFamily::quakeExe, "");
    wine.program = quakeDir / "QUAKE.EXE";
    wine.windows = true;
    // The Flatpak row names both folders in its run options: its own base writable, the Quake
    // folder read-only, with -basedir pointing at the former. The quake.exe row has no -basedir,
    // so there the working folder checked below is what leads to the game.
    const EngineKind kinds[] = {
        {"quakespasm",
         engine(quake::EngineFamily::quakespasm, "/usr/games/quakespasm"),
         quake::GameLayout::Place::quakeFolder,
         {"/usr/games/quakespasm", "-basedir", q, "-game", "grimvale"}},
        {"darkplaces",
         engine(quake::EngineFamily::darkplaces, "/bin/darkplaces-sdl"),
         quake::GameLayout::Place::quakeFolder,
         {"/bin/darkplaces-sdl", "-basedir", q, "-game", "grimvale"}},
        {"fte",
         engine(quake::EngineFamily::fte, "/bin/fteqw"),
         quake::GameLayout::Place::quakeFolder,
         {"/bin/fteqw", "-basedir", q, "-game", "grimvale"}},
        {"Flatpak in the launcher's base",
         engine(quake::EngineFamily::quakespasm, "/usr/bin/flatpak", "io.github.sezero.QuakeSpasm"),
         quake::GameLayout::Place::ownBase,
         {"/usr/bin/flatpak", "run", "--filesystem=" + o, "--filesystem=" + q + ":ro",
          "io.github.sezero.QuakeSpasm", "-basedir", o, "-game", "grimvale"}},
        {"quake.exe through wine",
         wine,
         quake::GameLayout::Place::quakeFolder,
         {(quakeDir / "QUAKE.EXE").string(), "-game", "grimvale"}},
    };
    struct Begin {
        quake::Skill skill;
        std::string save;
        Strings words; // after the extra arguments
    };
    // Normal adds no skill words. Other skills come before +map, as Quake applies a skill when a
    // map loads. A save replaces both the skill and the map with +load.
    const Begin begins[] = {
        {quake::Skill::normal, "", {"+map", "gv1"}}, // as it always was
        {quake::Skill::easy, "", {"+skill", "0", "+map", "gv1"}},
        {quake::Skill::hard, "", {"+skill", "2", "+map", "gv1"}},
        {quake::Skill::nightmare, "", {"+skill", "3", "+map", "gv1"}},
        {quake::Skill::normal, "s2", {"+load", "s2"}},
        {quake::Skill::nightmare, "quick", {"+load", "quick"}}, // the save keeps its own skill
    };
    for (const EngineKind& kind : kinds)
        for (const Begin& begin : begins) {
            quake::GameLayout layout{kind.place, quakeDir,
                                     kind.place == quake::GameLayout::Place::ownBase ? own : quakeDir,
                                     quakeDir / "Grimvale"};
            common::LaunchRequest request =
                quake::engineLaunch(kind.engine, layout, "gv1", {"-nosound"}, {begin.skill, begin.save});
            // For quakespasm at easy the whole line is: /usr/games/quakespasm -basedir Q -game
            // grimvale -nosound +skill 0 +map gv1, Q being the Quake folder.
            Strings line{request.program.string()};
            line.insert(line.end(), request.arguments.begin(), request.arguments.end());
            Strings expected = kind.before;
            expected.push_back("-nosound");
            expected.insert(expected.end(), begin.words.begin(), begin.words.end());
            EXPECT_EQ(line, expected)
                << kind.what << ", " << quake::skillName(begin.skill) << " " << begin.save;
            EXPECT_EQ(request.workingFolder, layout.baseDir) << kind.what;
        }
}

// Names match in either case and the digits stand for the skills from 0, easy, to 3, nightmare.
// The whole text has to fit: a leading space or a trailing mark gives no skill, rather than
// falling back to normal.
TEST(StartLine, SkillsReadAsUsersAndTheStoreWriteThem) {
    const struct {
        const char* text;
        std::optional<quake::Skill> skill;
    } cases[] = {
        {"easy", quake::Skill::easy}, {"NIGHTMARE", quake::Skill::nightmare},
        {"Hard", quake::Skill::hard}, {"0", quake::Skill::easy},
        {"1", quake::Skill::normal},  {"3", quake::Skill::nightmare},
        {"4", std::nullopt},          {"", std::nullopt},
        {"hardest", std::nullopt},    {"-1", std::nullopt},
        {" 2", std::nullopt},         {"nightmare!", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quake::skillFromText(c.text), c.skill) << "'" << c.text << "'";
}

} // namespace
