/*
 * Tests performAction, which turns a catalogue entry and an action into a started program or a
 * one-line failure, and commandRequest, which resolves a command line to a program. Real starts
 * run small shell scripts that log their working folder and arguments, and the tests poll for the
 * log. Where nothing may start, or a refusal is needed, a fake launcher takes the place of the
 * real one. Tests that change PATH put it back, because the whole process shares it.
 */
#include "demobrowser/core/actions.h"

#include "demobrowser/core/demo_cache.h"
#include "tests/demobrowser/fixture.h"
#include "tests/support/memory_medium.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace demobrowser::core;
using demobrowser::test::TempDir;
using demobrowser::test::writeFile;

// The demos of these tests are folders on disk whose medium path is their whole path.
const FolderOnDisk inPlace = [](const DemoEntry& entry) { return fs::path(entry.folder); };

// A script that writes its working folder and each argument, one per line, to `log`.
void writeLogger(const fs::path& script, const fs::path& log) {
    // The script writes to a .tmp file and renames it, so the log appears under its final name
    // only when complete; waitFor looks for nothing more than its existence.
    writeFile(script, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" +
                          log.string() + ".tmp' && mv '" + log.string() + ".tmp' '" + log.string() + "'\n");
    // Without the execute permission the system would refuse to start the script.
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
}

// The started program runs on its own, so its log can come later than performAction returns. The
// wait is 200 rounds of 25 ms, five seconds at most.
std::string waitFor(const fs::path& file) {
    for (int i = 0; i < 200 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return demobrowser::test::readFile(file);
}

// Puts a folder first on the PATH for the lifetime of the object.
class PathFirst {
  public:
    // The old value is copied into a string because the pointer getenv gives may not survive the
    // setenv below.
    explicit PathFirst(const fs::path& folder) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        // The old folders stay behind the new one, since the logger scripts still need mv from the
        // PATH.
        setenv("PATH", (folder.string() + ":" + old_).c_str(), 1);
    }
    ~PathFirst() { setenv("PATH", old_.c_str(), 1); }

  private:
    std::string old_;
};

DemoEntry demoIn(const fs::path& folder, std::string install, std::string run) {
    DemoEntry e;
    e.folder = folder.string();
    // Folder and place are equal here because these demos lie directly on disk; for a demo in an
    // image they differ.
    e.place = folder.string();
    e.install = std::move(install);
    e.run = std::move(run);
    return e;
}

TEST(DemoActions, InstallAndRunStartInTheDemoFolderWithSplitArguments) {
    TempDir dir;
    const fs::path folder = dir.path() / "My Demo";
    writeLogger(folder / "install.sh", dir.path() / "install.log");
    writeLogger(folder / "Run.sh", dir.path() / "run.log");
    // Windows quoting rules apply: three backslashes and a quote give one backslash and a literal
    // quote, and "" is an argument of its own. Single quotes mean nothing, so 'x y' falls into two
    // arguments.
    std::vector<DemoEntry> catalogue{
        demoIn(folder, R"(install.sh --to "C:\Games\Star fall" a\\\"b "" 'x y')", "RUN.SH -level 1")};

    EXPECT_TRUE(performAction(catalogue, 0, Action::Install, inPlace).started);
    EXPECT_EQ(waitFor(dir.path() / "install.log"),
              folder.string() + "\n[--to]\n[C:\\Games\\Star fall]\n[a\\\"b]\n[]\n['x]\n[y']\n");
    // The program's name is matched without regard to case.
    EXPECT_TRUE(performAction(catalogue, 0, Action::Run, inPlace).started);
    EXPECT_EQ(waitFor(dir.path() / "run.log"), folder.string() + "\n[-level]\n[1]\n");
}

TEST(DemoActions, ExploreOpensTheFolderAsOneArgument) {
    TempDir dir;
    const fs::path bin = dir.path() / "bin";
    writeLogger(bin / "xdg-open", dir.path() / "open.log");
    // The logger has to come before any real xdg-open, or the test would open a file manager.
    PathFirst path(bin);
    const fs::path folder = dir.path() / "demo with spaces";
    fs::create_directories(folder);
    std::vector<DemoEntry> catalogue{demoIn(folder, "", "")};
    EXPECT_TRUE(performAction(catalogue, 0, Action::Explore, inPlace).started);
    const std::string log = waitFor(dir.path() / "open.log");
    // Only the argument is looked for: the log's first line is the working folder, which this test
    // leaves open.
    EXPECT_NE(log.find("\n[" + folder.string() + "]\n"), std::string::npos) << log;
}

TEST(DemoActions, NothingHappensWithoutSelectionOrCommand) {
    int starts = 0;
    // Counts the starts instead of making them, so a wrong start is noticed without running
    // anything.
    Launcher count = [&](const common::LaunchRequest&) {
        ++starts;
        return common::LaunchResult{true, {}};
    };
    std::vector<DemoEntry> catalogue{demoIn("/tmp", "", "")};
    // Index 0 is already past the end of an empty catalogue, as 1 is for a single entry. None of
    // these is a mistake worth a message, so the failure stays empty.
    EXPECT_EQ(performAction({}, -1, Action::Install, inPlace, count).failure, "");
    EXPECT_EQ(performAction({}, 0, Action::Explore, inPlace, count).failure, "");
    EXPECT_EQ(performAction(catalogue, -1, Action::Run, inPlace, count).failure, "");
    EXPECT_EQ(performAction(catalogue, 1, Action::Run, inPlace, count).failure, "");
    EXPECT_EQ(performAction(catalogue, 0, Action::Install, inPlace, count).failure, "");
    EXPECT_EQ(performAction(catalogue, 0, Action::Run, inPlace, count).failure, "");
    EXPECT_EQ(starts, 0);
}

TEST(DemoActions, WhatCannotStartSaysWhyInOneLine) {
    TempDir dir;
    const fs::path folder = dir.path() / "quarry";
    fs::create_directories(folder);
    DemoEntry quarry = demoIn(folder, "missing-program /x", "'run.sh' --fast");
    quarry.displayName = "Quarry R\xFCn"; // Windows-1252, shown as UTF-8
    // This run command is blanks rather than empty, so it counts as a command that names no
    // program. With no display name set, the message falls back on the folder's last part, quarry.
    DemoEntry blank = demoIn(folder, "", "  ");
    const fs::path emptyPath = dir.path() / "no-opener";
    fs::create_directories(emptyPath);
    struct Case {
        DemoEntry entry;
        Action action;
        std::string failure;
    };
    const Case cases[] = {
        {quarry, Action::Install,
         "cannot start the install command of Quarry R\u00fcn (missing-program /x): file not found"},
        {quarry, Action::Run,
         "cannot start the run command of Quarry R\u00fcn ('run.sh' --fast): file not found"},
        {blank, Action::Run, "cannot start the run command of quarry (  ): it names no program"},
        {quarry, Action::Explore,
         "cannot open the folder " + folder.string() + ": no file manager opener (xdg-open) on the PATH"},
    };
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The PATH holds just an empty folder, so neither missing-program nor xdg-open can be found,
    // whatever is installed on the machine.
    setenv("PATH", emptyPath.c_str(), 1);
    for (const Case& c : cases) {
        const ActionOutcome outcome = performAction({c.entry}, 0, c.action, inPlace);
        EXPECT_FALSE(outcome.started);
        EXPECT_EQ(outcome.failure, c.failure);
    }
    // Put back before anything else runs, because later tests in this process look up programs
    // too.
    setenv("PATH", oldPath.c_str(), 1);
    // What the system answers when it refuses the start is passed on as it is.
    Launcher refuse = [](const common::LaunchRequest&) {
        return common::LaunchResult{false, "Exec format error"};
    };
    EXPECT_EQ(performAction({quarry}, 0, Action::Explore, inPlace, refuse).failure,
              "cannot open the folder " + folder.string() + ": Exec format error");
}

TEST(DemoActions, WindowsBytesInACommandReachTheProgramAsUtf8) {
    TempDir dir;
    const fs::path folder = dir.path() / "demo";
    // On disk the name is UTF-8 with a capital D, while the command spells it in Windows-1252 with
    // a small one; both differences have to be bridged to find it.
    writeLogger(folder / "Démarrer.sh", dir.path() / "run.log");
    // "d\xE9marrer.sh" and "caf\xE9 \x80" in Windows-1252.
    std::vector<DemoEntry> catalogue{demoIn(folder, "", "d\xE9marrer.sh \"caf\xE9 \x80\" na\xEFve")};
    EXPECT_TRUE(performAction(catalogue, 0, Action::Run, inPlace).started);
    EXPECT_EQ(waitFor(dir.path() / "run.log"), folder.string() + "\n[café €]\n[naïve]\n");
}

// A demo of an image: its commands start in its copy in the cache, as a folder demo's start in place.
TEST(DemoActions, ADemoFromAnImageStartsInItsCopy) {
    TempDir dir;
    const fs::path log = dir.path() / "run.log";
    testsupport::MemoryMedium image(
        std::map<std::string, std::string>{
            {"DEMOS/marsh/marsh.ini", "[setup]\r\nrun=BIN\\Play.sh -x\r\n"},
            {"DEMOS/marsh/bin/play.sh", "#!/bin/sh\n{ pwd; printf '[%s]\\n' \"$@\"; } > '" + log.string() +
                                            ".tmp' && mv '" + log.string() + ".tmp' '" + log.string() +
                                            "'\n"}},
        dir.path() / "disc.iso");
    const fs::path cache = dir.path() / "cache";
    // Copying happens only when performAction asks for the folder, so the lambda must outlive
    // neither the image nor the cache path it refers to.
    const FolderOnDisk copied = [&](const DemoEntry& e) { return demoFolderOnDisk(image, e.folder, cache); };
    DemoEntry marsh;
    marsh.folder = "DEMOS/marsh";
    // The image holds bin/play.sh, so the command matches only after its backslash is turned and
    // its case ignored.
    marsh.run = "BIN\\Play.sh -x";
    EXPECT_TRUE(performAction({marsh}, 0, Action::Run, copied).started);
    const fs::path copy = demoCopyFolder(image, "DEMOS/marsh", cache);
    EXPECT_EQ(waitFor(log), copy.string() + "\n[-x]\n");
    // The slash at the end keeps a sibling such as cache2 from passing as a folder inside the
    // cache.
    EXPECT_TRUE(copy.string().starts_with(cache.string() + "/"));

    // Explore opens the copy.
    const fs::path bin = dir.path() / "bin";
    writeLogger(bin / "xdg-open", dir.path() / "open.log");
    PathFirst path(bin);
    EXPECT_TRUE(performAction({marsh}, 0, Action::Explore, copied).started);
    EXPECT_NE(waitFor(dir.path() / "open.log").find("\n[" + copy.string() + "]\n"), std::string::npos);
}

TEST(DemoActions, ACopyThatFailsSaysWhichFileAndStartsNothing) {
    TempDir dir;
    testsupport::MemoryMedium image(
        std::map<std::string, std::string>{{"demos/marsh/setup.sh", "#!/bin/sh\n"},
                                           {"demos/marsh/data.pak", "PACK"}},
        dir.path() / "disc.iso");
    // The program itself, setup.sh, stays readable. The start must fail all the same, because a
    // demo without one of its files is not complete.
    image.damaged = {"demos/marsh/data.pak"};
    int starts = 0;
    Launcher count = [&](const common::LaunchRequest&) {
        ++starts;
        return common::LaunchResult{true, {}};
    };
    const FolderOnDisk copied = [&](const DemoEntry& e) {
        return demoFolderOnDisk(image, e.folder, dir.path() / "cache");
    };
    DemoEntry marsh;
    marsh.folder = "demos/marsh";
    marsh.displayName = "Marsh";
    marsh.install = "setup.sh";
    const ActionOutcome outcome = performAction({marsh}, 0, Action::Install, copied, count);
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.failure,
              "cannot start the install command of Marsh (setup.sh): cannot read demos/marsh/data.pak in " +
                  (dir.path() / "disc.iso").string() + ": " + (dir.path() / "disc.iso").string() +
                  ": a sector cannot be read");
    EXPECT_EQ(starts, 0);
}

TEST(DemoActions, NothingIsCopiedForWhatCannotStart) {
    TempDir dir;
    int asked = 0;
    const FolderOnDisk counted = [&](const DemoEntry&) {
        ++asked;
        return dir.path();
    };
    // Each action fails for its own reason: install names an empty program, run is only blanks,
    // and explore finds no opener on a PATH whose one folder does not exist.
    DemoEntry blank = demoIn("demos/blank", "\"\" x", "   ");
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path() / "none").c_str(), 1);
    for (Action action : {Action::Install, Action::Run, Action::Explore})
        EXPECT_FALSE(performAction({blank}, 0, action, counted).failure.empty());
    setenv("PATH", oldPath.c_str(), 1);
    // The folder may cost a whole copy out of an image, so it is asked for only after these checks
    // have passed.
    EXPECT_EQ(asked, 0);
}

TEST(CommandRequest, FindsTheProgramInTheDemoFolderThenOnThePath) {
    TempDir dir;
    const fs::path folder = dir.path() / "demo";
    writeFile(folder / "BIN" / "Setup.EXE", "MZ");
    writeFile(folder / "play.exe", "MZ");
    struct Case {
        const char* line;
        fs::path program;
    };
    // In order: backslashes and case are bridged, quotes around the program are dropped, a name
    // without an extension finds its .exe, and a program not in the demo folder comes from the
    // PATH.
    for (const Case& c : {Case{"bin\\setup.exe /s", folder / "BIN" / "Setup.EXE"},
                          Case{"\"bin\\Setup.exe\"", folder / "BIN" / "Setup.EXE"},
                          Case{"play", folder / "play.exe"}, Case{"sh -c x", common::findOnPath("sh")}}) {
        auto request = commandRequest(c.line, folder);
        ASSERT_TRUE(request) << c.line;
        EXPECT_EQ(request->program, c.program) << c.line;
        EXPECT_EQ(request->workingFolder, folder);
    }
    // A blank line and an empty quoted name both leave no program, so there is no request at all.
    EXPECT_FALSE(commandRequest("   ", folder));
    EXPECT_FALSE(commandRequest("\"\" x", folder));
}

} // namespace
