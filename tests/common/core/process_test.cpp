/*
 * Starts real shell scripts through common::startDetached and common::startWatched and judges the
 * launch by the files those scripts write. Each test works in its own temporary folder, which
 * holds the scripts and their output, and PATH is put back afterwards. A started program runs
 * independently of the test, so the tests poll for an output file that the script moves into place
 * as its last step. The remaining tests cover the error texts of failed starts and the choice of
 * launcher for Windows programs.
 */
#include "common/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/grimvale-process-XXXXXX";
        dir = ::mkdtemp(pattern);
        // Copied into a string because a later setenv may invalidate the pointer from getenv. An
        // unset PATH is kept as "", and TearDown then sets it to an empty value.
        oldPath = getenv("PATH") ? getenv("PATH") : "";
    }
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }
    fs::path script(const std::string& name, const std::string& body) {
        fs::path p = dir / name;
        // The temporary stream closes at the end of this statement, so the script is completely
        // written before it can be started.
        std::ofstream(p) << "#!/bin/sh\n" << body;
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
    // Polls up to 100 times, 50 ms apart, so about five seconds. If the file never appears the
    // result is "", and the caller's comparison fails instead of hanging.
    std::string waitFor(const fs::path& file) {
        for (int i = 0; i < 100 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string readBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string oldPath;
};

TEST_F(ProcessTest, ArgumentsArriveUnchangedInTheWorkingFolder) {
    fs::path log = dir / "log";
    // The quoted "$@" keeps each argument whole, and the brackets make an empty one visible as
    // "[]". Output gathers in log.tmp and is renamed last, so waitFor cannot read half of it.
    fs::path prog =
        script("prog", "for a in \"$@\"; do echo \"[$a]\"; done > " + log.string() + ".tmp; pwd >> " +
                           log.string() + ".tmp; mv " + log.string() + ".tmp " + log.string() + "\n");
    fs::create_directories(dir / "work dir é");
    // A shell in between would split "a b", run $(x), strip the quotes from 'q' and lose the empty
    // argument.
    auto result =
        common::startDetached({prog, {"-game", "grimvale", "a b", "$(x)", "'q'", ""}, dir / "work dir é"});
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(waitFor(log),
              "[-game]\n[grimvale]\n[a b]\n[$(x)]\n['q']\n[]\n" + (dir / "work dir é").string() + "\n");
}

// Names as a file system holds them: bytes, not necessarily UTF-8.
struct ByteCase {
    const char* name;
    std::string argument;
    std::string folder; // holds the program too, and is its working folder
};

// A hex escape swallows every hex digit that follows, so the next character must not be one:
// "\xe9t" is two characters, but "\xe9a" would not be.
const ByteCase kByteCases[] = {
    {"Latin-1", "/home/jos\xe9/Quake/caf\xe9 \xe0", "Jeux \xe9t\xe9"},
    {"bytes no 8-bit text has", "\xff\xfe\x80\xc3", "\x80\xff"},
    {"line break", "first\nsecond", "two\nlines"},
    {"spaces and plus", "+map x y", "Quake +quit +exec x"},
};

using Start = bool (*)(const common::LaunchRequest&);
bool startDetached(const common::LaunchRequest& r) {
    return common::startDetached(r).started;
}
// Kept alive until the program has ended; watching is not what is tested here.
bool startWatched(const common::LaunchRequest& r) {
    // Waits at most 200 times 25 ms, five seconds. The result says that the program started, not
    // that it ended.
    auto started = common::startWatched(r);
    for (int i = 0; started.program && i < 200 && !started.program->exitStatus(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return started.program != nullptr;
}

TEST_F(ProcessTest, ArgumentFolderAndProgramArriveAsTheirBytes) {
    for (Start start : {startDetached, startWatched}) {
        for (const ByteCase& c : kByteCases) {
            SCOPED_TRACE(std::string(c.name) + (start == startDetached ? ", detached" : ", watched"));
            // All rounds share this folder, so a result left by the previous one would end the
            // wait below at once.
            fs::remove_all(dir / "out");
            fs::create_directories(dir / "out");
            const fs::path folder = dir / c.folder;
            fs::create_directories(folder);
            const fs::path out = dir / "out";
            const fs::path program = folder / "prog";
            // printf '%s' adds no line break, so the argument compares byte for byte. The mv comes
            // last: once "folder" exists, "argument" is complete too.
            std::ofstream(program) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (out / "argument").string()
                                   << "'\npwd -P > '" << (out / "tmp").string() << "'\nmv '"
                                   << (out / "tmp").string() << "' '" << (out / "folder").string() << "'\n";
            fs::permissions(program, fs::perms::owner_all);
            ASSERT_TRUE(start({program, {c.argument}, folder}));
            for (int i = 0; i < 200 && !fs::exists(out / "folder"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            EXPECT_EQ(readBytes(out / "argument"), c.argument);
            EXPECT_EQ(readBytes(out / "folder"), folder.string() + "\n");
        }
    }
}

TEST_F(ProcessTest, FailuresSayWhy) {
    // Written without script(), so it gets no execute permission.
    std::ofstream(dir / "noexec") << "#!/bin/sh\n";
    fs::path noInterpreter = script("nointerpreter", "");
    // Overwriting keeps the execute permission script() set, so the start gets as far as the
    // missing interpreter. "No such file" below is about that interpreter, as the program itself
    // exists.
    std::ofstream(noInterpreter) << "#!/nonexistent/sh\n";
    struct Case {
        fs::path program;
        const char* expected;
    } cases[] = {
        {dir / "absent", "file not found"},
        {dir, "it is a folder"},
        {dir / "noexec", "Permission denied"},
        {noInterpreter, "No such file"},
    };
    for (const auto& c : cases) {
        auto result = common::startDetached({c.program, {}, dir});
        EXPECT_FALSE(result.started);
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

TEST_F(ProcessTest, WindowsProgramsGoThroughWineWhenItIsThere) {
    fs::path exe = dir / "game.exe";
    std::ofstream(exe) << "MZ\x90";
    EXPECT_TRUE(common::isWindowsProgram(exe));
    ::setenv("PATH", "/nonexistent", 1);
    // With no wine to be found on PATH, the program comes back as its own launcher.
    EXPECT_EQ(common::resolveLauncher({exe, {"x"}, dir}).program, exe);
    fs::path wine = script("wine", "exit 0\n");
    ::setenv("PATH", (dir.string() + ":/usr/bin").c_str(), 1);
    auto viaWine = common::resolveLauncher({exe, {"x"}, dir});
    EXPECT_EQ(viaWine.program, wine);
    EXPECT_EQ(viaWine.arguments, (std::vector<std::string>{exe.string(), "x"}));
    // Ends in .exe but begins with "#!". It must come back unchanged although wine is still on
    // PATH, so the name alone does not decide.
    fs::path shell = script("notwin.exe", "exit 0\n");
    EXPECT_EQ(common::resolveLauncher({shell, {}, dir}).program, shell);
}

} // namespace
