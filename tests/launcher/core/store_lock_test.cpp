#include "launcher/core/settings/settings.h"
#include "tests/launcher/core/fixtures.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace launcher::core {
namespace {

using testing::TempDir;

// Two processes adding records at once: with the lock neither write loses the other's.
TEST(StoreLock, TwoProcessesNeverLoseEachOthersRecords) {
    TempDir dir;
    const auto file = dir.path() / "Grimvale.ini";
    constexpr int kRounds = 200;
    auto writer = [&](const std::string& section) {
        for (int i = 0; i < kRounds; ++i) {
            auto store = settings::SettingsStore::open(file);
            store.writeString(section, "File" + std::to_string(i), "x");
            store.release();
        }
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writer("Child");
        ::_exit(0);
    }
    writer("Parent");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto store = settings::SettingsStore::open(file);
    for (const char* section : {"Child", "Parent"})
        for (int i = 0; i < kRounds; ++i)
            EXPECT_EQ(store.readString(section, "File" + std::to_string(i)), "x") << section << i;
}

TEST(StoreLock, NestedOpensInOneProcessDoNotWaitForThemselves) {
    TempDir dir;
    const auto file = dir.path() / "Grimvale.ini";
    auto outer = settings::SettingsStore::open(file);
    auto inner = settings::SettingsStore::open(file);
    inner.writeString("A", "B", "C");
    inner.release();
    outer.release();
    EXPECT_EQ(settings::SettingsStore::open(file).readString("A", "B"), "C");
}

} // namespace
} // namespace launcher::core
