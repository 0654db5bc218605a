#include "launcher/core/quake/engine_watch.h"

#include "tests/launcher/core/fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace launcher::core {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeFile;

TEST(EngineErrorLine, IsTheLastLineThatSaysSomethingAsATerminalShowsIt) {
    struct Case {
        std::string output;
        int status;
        std::string expected;
    };
    const Case cases[] = {
        {"Found SDL version 2.26.5\nCouldn't load gfx/colormap.lmp\n", 1, "Couldn't load gfx/colormap.lmp"},
        {"\nQUAKE ERROR: Couldn't load gfx/colormap.lmp\n\n\n", 1,
         "QUAKE ERROR: Couldn't load gfx/colormap.lmp"},
        {"no line end at the end", 1, "no line end at the end"},
        {"\x1b[1;31mError:\x1b[0m bad pak\x1b(B\n", 1, "Error: bad pak"},
        {"loading 10%\rloading 50%\rout of memory\n", 1, "out of memory"},
        {"a\tb\x07 c\x7f d\r\n", 1, "a b c d"},
        {"  \t\n\x1b[0m\n", 1, "ended with status 1"},
        {"", 2, "ended with status 2"},
        {"", 128 + SIGSEGV, "ended by signal 11"},
        {"caf\xC3\xA9 \xFF\n", 1, "caf\xC3\xA9 \xEF\xBF\xBD"}, // a stray byte is shown as a replacement mark
        {std::string(500, 'x') + "\n", 1, std::string(197, 'x') + "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quake::engineErrorLine(c.output, c.status), c.expected) << c.output;
}

// A stand-in engine (a shell script) started as the launcher starts one, watched to the end.
class EngineWatchTest : public ::testing::Test {
  protected:
    common::WatchedStart start(const std::string& body) {
        const fs::path program = dir.path() / "engine";
        writeFile(program, "#!/bin/sh\n" + body);
        fs::permissions(program, fs::perms::owner_all);
        return common::startWatched({program, {}, dir.path()});
    }
    pid_t enginePid() {
        for (int i = 0; i < 200 && testing::readFile(dir.path() / "pid").empty(); ++i)
            ::usleep(20000);
        return static_cast<pid_t>(std::stol(testing::readFile(dir.path() / "pid")));
    }
    TempDir dir;
};

TEST_F(EngineWatchTest, TellsAnEarlyFailureFromAGoodStart) {
    struct Case {
        const char* body;
        bool failed;
        const char* errorLine;
    };
    const Case cases[] = {
        {"echo 'Quake 1.09'\necho \"Couldn't load gfx/colormap.lmp\" >&2\nexit 1\n", true,
         "Couldn't load gfx/colormap.lmp"},
        {"echo 'Quake 1.09'\nexit 0\n", false, ""},
        {"kill -SEGV $$\n", true, "ended by signal 11"},
        // Far more output than a pipe holds: the engine is never held up writing it.
        {"head -c 3000000 /dev/zero | tr '\\0' x\necho\necho 'too much' >&2\nexit 3\n", true, "too much"},
    };
    for (const Case& c : cases) {
        common::WatchedStart started = start(c.body);
        ASSERT_TRUE(started.program) << started.error;
        const quake::EngineVerdict verdict = quake::EngineWatch(std::move(started.program)).wait();
        EXPECT_EQ(verdict.failed, c.failed) << c.body;
        EXPECT_EQ(verdict.errorLine, c.errorLine) << c.body;
    }
}

// An engine still running when the watch ends goes on, in a session of its own: the
// launcher's end or its terminal's hang-up does not end it, and what it prints afterwards,
// however much, neither holds it up nor breaks its output.
TEST_F(EngineWatchTest, AnEngineRunningPastTheWatchIsLetGo) {
    common::WatchedStart started = start(
        "set -e\necho $$ > pid.tmp; mv pid.tmp pid\necho 'Playing'\nwhile [ ! -e go ]; do sleep 0.1; done\n"
        "head -c 3000000 /dev/zero | tr '\\0' x\ntouch printed\nexec sleep 60\n");
    ASSERT_TRUE(started.program) << started.error;
    auto watch = std::make_unique<quake::EngineWatch>(std::move(started.program));
    const pid_t engine = enginePid();
    EXPECT_FALSE(watch->check()) << "a verdict before the watch ended";
    EXPECT_FALSE(watch->wait().failed);
    watch.reset();
    writeFile(dir.path() / "go", "");
    for (int i = 0; i < 600 && !fs::exists(dir.path() / "printed"); ++i)
        ::usleep(50000);
    EXPECT_TRUE(fs::exists(dir.path() / "printed")) << "the engine was held up or cut off writing";
    EXPECT_EQ(::kill(engine, 0), 0) << "the engine did not outlive the watch";
    EXPECT_EQ(::getsid(engine), engine);
    ::kill(engine, SIGTERM);
}

TEST_F(EngineWatchTest, AProgramThatCannotStartSaysWhy) {
    writeFile(dir.path() / "not a program", "");
    common::WatchedStart started = common::startWatched({dir.path() / "not a program", {}, dir.path()});
    EXPECT_FALSE(started.program);
    EXPECT_FALSE(started.error.empty());
}

} // namespace
} // namespace launcher::core
