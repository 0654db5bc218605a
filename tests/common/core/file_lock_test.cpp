#include "common/file_lock.h"

#include "tests/common/core/scratch_folder.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Whether another open of `path` could take the lock now; flock locks belong to the open
// file, so a second open in this process competes like another process would.
bool lockIsFree(const fs::path& path) {
    common::UniqueFd other(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return other.get() >= 0 && ::flock(other.get(), LOCK_EX | LOCK_NB) == 0;
}

// The state letter of a thread of this process ('S' while it waits in the kernel).
char threadState(pid_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

std::atomic<int> interruptions{0};
void countInterruption(int) {
    ++interruptions;
}

using FileLock = ScratchFolder;

// Longer than any test runs: these waits end when the holder lets go.
constexpr std::chrono::milliseconds kLongWait = std::chrono::minutes(5);

TEST_F(FileLock, HoldsTheLockOnAFolderOrAFileUntilTheDescriptorCloses) {
    write("file", "x");
    for (const fs::path& path : {folder_, folder_ / "file"}) {
        SCOPED_TRACE(path.string());
        common::UniqueFd held;
        ASSERT_TRUE(common::lockExclusively(path, held, kLongWait).done());
        EXPECT_GE(held.get(), 0);
        EXPECT_FALSE(lockIsFree(path));
        held = common::UniqueFd();
        EXPECT_TRUE(lockIsFree(path));
    }
}

TEST_F(FileLock, FailsToOpenWhatIsNotThereAndHoldsNothing) {
    common::UniqueFd held;
    const common::FileOutcome outcome = common::lockExclusively(folder_ / "none", held, kLongWait);
    EXPECT_EQ(outcome.failed, common::FileStep::open);
    EXPECT_TRUE(outcome.error == std::errc::no_such_file_or_directory) << outcome.error.message();
    EXPECT_LT(held.get(), 0);
}

TEST_F(FileLock, WaitsForTheHolderThroughSignals) {
    struct sigaction action {
    }, old{};
    action.sa_handler = countInterruption; // no SA_RESTART: the wait is interrupted
    ::sigaction(SIGUSR1, &action, &old);
    common::UniqueFd first;
    ASSERT_TRUE(common::lockExclusively(folder_, first, kLongWait).done());
    std::atomic<pid_t> waiterTid{0};
    std::atomic<bool> finished{false};
    common::FileOutcome waited;
    common::UniqueFd second;
    std::thread waiter([&] {
        waiterTid = ::gettid();
        waited = common::lockExclusively(folder_, second, kLongWait);
        finished = true;
    });
    const pthread_t handle = waiter.native_handle();
    // Interrupt the waiting thread a few times while it is asleep in the wait.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    interruptions = 0;
    while (interruptions < 3 && std::chrono::steady_clock::now() < limit) {
        const pid_t tid = waiterTid;
        if (tid != 0 && threadState(tid) == 'S') {
            const int before = interruptions;
            ::pthread_kill(handle, SIGUSR1);
            while (interruptions == before && std::chrono::steady_clock::now() < limit)
                std::this_thread::yield();
        }
        std::this_thread::yield();
    }
    EXPECT_GE(interruptions, 3);
    EXPECT_FALSE(finished); // still waiting for the holder
    first = common::UniqueFd();
    waiter.join();
    ::sigaction(SIGUSR1, &old, nullptr);
    EXPECT_TRUE(waited.done()) << waited.error.message();
    EXPECT_GE(second.get(), 0);
    EXPECT_FALSE(lockIsFree(folder_));
}

TEST_F(FileLock, GivesUpAtItsLimitWhileAnotherHolds) {
    common::UniqueFd first;
    ASSERT_TRUE(common::lockExclusively(folder_, first, kLongWait).done());
    common::UniqueFd second;
    const common::FileOutcome outcome =
        common::lockExclusively(folder_, second, std::chrono::milliseconds(200));
    EXPECT_EQ(outcome.failed, common::FileStep::lock);
    EXPECT_TRUE(outcome.error == std::errc::timed_out) << outcome.error.message();
    EXPECT_LT(second.get(), 0);
    EXPECT_FALSE(lockIsFree(folder_)); // the holder keeps it
    first = common::UniqueFd();
    EXPECT_TRUE(common::lockExclusively(folder_, second, kLongWait).done());
}

// Two holders that take the lock again as soon as they let it go: each waits its turn, as
// long as a turn of the other, never for all of its turns.
TEST_F(FileLock, AWaiterGetsItsTurnFromAHolderThatTakesItAgainAtOnce) {
    std::atomic<bool> holding{false}, gotIt{false};
    std::thread holder([&] {
        while (!gotIt) {
            common::UniqueFd held;
            ASSERT_TRUE(common::lockExclusively(folder_, held, kLongWait).done());
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    while (!holding)
        std::this_thread::yield();
    common::UniqueFd mine;
    const common::FileOutcome outcome = common::lockExclusively(folder_, mine, std::chrono::seconds(30));
    gotIt = true;
    mine = common::UniqueFd(); // the holder may be waiting for it again
    holder.join();
    EXPECT_TRUE(outcome.done()) << outcome.error.message();
}

} // namespace
