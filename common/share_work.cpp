/*
 * Spreads numbered work items over the calling thread and its helpers, each taking the next index
 * from a shared atomic counter. The mutex guards the count of running helpers and the first
 * exception thrown, which the caller throws again at the end.
 */
#include "common/share_work.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace common {

void shareWork(std::size_t count, unsigned threads, std::size_t bufferSize,
               const std::function<void(std::size_t, std::span<char>)>& work,
               const std::function<void()>& whileWaiting) {
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable ended;
    unsigned running = 0;
    std::exception_ptr thrown;
    auto takeItems = [&] {
        std::vector<char> buffer(bufferSize);
        try {
            for (std::size_t i; (i = next++) < count;)
                work(i, buffer);
        } catch (...) {
            // Items already under way still finish.
            next = count;
            const std::lock_guard lock(mutex);
            if (!thrown)
                thrown = std::current_exception();
        }
    };
    // The caller works too: 4 threads and 2 items give 2 helpers, and 0 threads counts as 1.
    const unsigned helpers = unsigned(std::min<std::size_t>(std::max(threads, 1u) - 1, count));
    std::vector<std::jthread> others;
    for (unsigned n = 0; n < helpers; ++n) {
        {
            const std::lock_guard lock(mutex);
            ++running;
        }
        others.emplace_back([&] {
            takeItems();
            const std::lock_guard lock(mutex);
            --running;
            ended.notify_one();
        });
    }
    takeItems();
    std::unique_lock lock(mutex);
    while (running > 0) {
        ended.wait_for(lock, std::chrono::milliseconds(16));
        // Unlocked so that helpers can sign off while the callback runs.
        lock.unlock();
        whileWaiting();
        lock.lock();
    }
    lock.unlock();
    others.clear(); // joined
    whileWaiting();
    if (thrown)
        std::rethrow_exception(thrown);
}

} // namespace common
