#include "common/file_lock.h"
#include "launcher/core/settings/settings.h"
#include "tests/launcher/core/fixtures.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace launcher::core {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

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

// Another launcher (here another open of the folder, which flock treats as another process)
// keeps the store: a write gives up after the wait limit with a message naming the store and
// changes nothing, a read-only look still answers, and the lock is taken once it is let go.
TEST(StoreLock, KeptByAnotherLauncherTheWriteGivesUpWithAMessage) {
    TempDir dir;
    const auto file = dir.path() / "Grimvale.ini";
    writeFile(file, "[Main]\nQuakeDir=/q/\n");
    common::UniqueFd other;
    ASSERT_TRUE(common::lockExclusively(dir.path(), other, std::chrono::seconds(0)).done());
    try {
        settings::SettingsStore::open(file);
        FAIL() << "opened while another launcher holds the store";
    } catch (const settings::SettingsError& e) {
        EXPECT_EQ(std::string(e.what()), "Another Grimvale is writing its settings (" + file.string() +
                                             "): try again when it has finished");
    }
    EXPECT_EQ(readFile(file), "[Main]\nQuakeDir=/q/\n");
    EXPECT_EQ(settings::SettingsStore::read(file).readString("Main", "QuakeDir"), "/q/");
    other = common::UniqueFd();
    auto store = settings::SettingsStore::open(file);
    store.writeString("Main", "QuakeDir", "/r/");
    store.release();
    EXPECT_EQ(settings::SettingsStore::read(file).readString("Main", "QuakeDir"), "/r/");
}

// A look without the lock cannot write the store; like an open, it creates a missing one.
TEST(StoreLock, AReadOnlyLookRefusesWrites) {
    TempDir dir;
    const auto file = dir.path() / "sub" / "Grimvale.ini";
    auto look = settings::SettingsStore::read(file);
    EXPECT_TRUE(look.sections().empty());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_THROW(look.writeString("Main", "QuakeDir", "/q/"), std::logic_error);
    EXPECT_THROW(look.deleteSection("Main"), std::logic_error);
    look.release();
    EXPECT_EQ(readFile(file), "");
    writeFile(file, std::string(settings::SettingsStore::kFileLimit + 1, 'x'));
    EXPECT_THROW(settings::SettingsStore::read(file), settings::SettingsError);
}

} // namespace
} // namespace launcher::core
