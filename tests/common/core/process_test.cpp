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
        char pattern[] = "/tmp/grimvale-process-XXXXXX";
        dir = ::mkdtemp(pattern);
        oldPath = getenv("PATH") ? getenv("PATH") : "";
    }
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }
    fs::path script(const std::string& name, const std::string& body) {
        fs::path p = dir / name;
        std::ofstream(p) << "#!/bin/sh\n" << body;
        fs::permissions(p, fs::perms::owner_all);
        return p;
    }
    std::string waitFor(const fs::path& file) {
        for (int i = 0; i < 100 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string oldPath;
};

TEST_F(ProcessTest, ArgumentsArriveUnchangedInTheWorkingFolder) {
    fs::path log = dir / "log";
    fs::path prog =
        script("prog", "for a in \"$@\"; do echo \"[$a]\"; done > " + log.string() + ".tmp; pwd >> " +
                           log.string() + ".tmp; mv " + log.string() + ".tmp " + log.string() + "\n");
    fs::create_directories(dir / "work dir é");
    auto result =
        common::startDetached({prog, {"-game", "grimvale", "a b", "$(x)", "'q'", ""}, dir / "work dir é"});
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(waitFor(log),
              "[-game]\n[grimvale]\n[a b]\n[$(x)]\n['q']\n[]\n" + (dir / "work dir é").string() + "\n");
}

TEST_F(ProcessTest, FailuresSayWhy) {
    std::ofstream(dir / "noexec") << "#!/bin/sh\n";
    struct Case {
        fs::path program;
        const char* expected;
    } cases[] = {
        {dir / "absent", "file not found"},
        {dir, "it is a folder"},
        {dir / "noexec", "Permission denied"},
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
    EXPECT_EQ(common::resolveLauncher({exe, {"x"}, dir}).program, exe);
    fs::path wine = script("wine", "exit 0\n");
    ::setenv("PATH", (dir.string() + ":/usr/bin").c_str(), 1);
    auto viaWine = common::resolveLauncher({exe, {"x"}, dir});
    EXPECT_EQ(viaWine.program, wine);
    EXPECT_EQ(viaWine.arguments, (std::vector<std::string>{exe.string(), "x"}));
    fs::path shell = script("notwin.exe", "exit 0\n");
    EXPECT_EQ(common::resolveLauncher({shell, {}, dir}).program, shell);
}

} // namespace
