/*
 * Checks that common::shareWork hands every item to one thread with a private buffer, keeps its
 * waiting callback on the calling thread, and passes on an exception only after the workers have
 * stopped. Worker lambdas record what they see in atomics, and the assertions on them follow once
 * shareWork has returned.
 */
#include "common/share_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Waits up to five seconds for `done`; false when it never came.
bool waitFor(const std::atomic<bool>& done) {
    // The flag is tested before the clock, so one that is already set returns at once without
    // sleeping.
    for (auto until = std::chrono::steady_clock::now() + 5s; !done;)
        if (std::chrono::steady_clock::now() > until)
            return false;
        else
            std::this_thread::sleep_for(1ms);
    return true;
}

TEST(ShareWork, RunsEveryItemOnceWithABufferOfItsOwn) {
    // Zero threads is a legal request too and, like one, must leave all work to the caller.
    for (unsigned threads : {0u, 1u, 2u, 4u}) {
        for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(300)}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " items");
            std::vector<std::atomic<int>> runs(count);
            std::atomic<bool> badBuffer = false, offCaller = false;
            const auto caller = std::this_thread::get_id();
            int waits = 0;
            common::shareWork(
                count, threads, 64,
                [&](std::size_t i, std::span<char> buffer) {
                    // Another thread writing the same buffer would change it under us.
                    if (buffer.size() != 64)
                        badBuffer = true;
                    // The fill value is the index cut to a char, so items 256 apart share one (0
                    // and 256); neighbouring items always differ, and those are the likely ones to
                    // overlap.
                    std::fill(buffer.begin(), buffer.end(), char(i));
                    // Giving up the processor between writing and checking gives another thread
                    // the chance to spoil a shared buffer.
                    std::this_thread::yield();
                    for (char c : buffer)
                        if (c != char(i))
                            badBuffer = true;
                    ++runs[i];
                    if (std::this_thread::get_id() != caller)
                        offCaller = true;
                },
                [&] {
                    EXPECT_EQ(std::this_thread::get_id(), caller);
                    // A plain int is enough because this callback has to run on the caller, as the
                    // line above checks.
                    ++waits;
                });
            for (std::size_t i = 0; i < count; ++i)
                EXPECT_EQ(runs[i], 1) << i;
            EXPECT_FALSE(badBuffer);
            EXPECT_GE(waits, 1); // at least once at the end
            if (threads <= 1) {
                EXPECT_FALSE(offCaller);
            }
        }
    }
}

// The caller reports while another thread still works: the other item only ends once the
// caller has run `whileWaiting`.
TEST(ShareWork, TheCallerRunsWhileWaitingAsTheOthersWork) {
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> otherTookOne = false, waited = false, otherSawTheWait = false;
    common::shareWork(
        2, 2, 16,
        [&](std::size_t, std::span<char>) {
            if (std::this_thread::get_id() == caller) {
                // The caller keeps its item until the other thread holds the second one; otherwise
                // it could finish both and leave nobody to wait for.
                waitFor(otherTookOne);
                return;
            }
            otherTookOne = true;
            // If the callback did not run during this item, the wait gives up after five seconds
            // and stores false, so the test fails rather than hangs.
            otherSawTheWait = waitFor(waited);
        },
        [&] { waited = true; });
    EXPECT_TRUE(otherSawTheWait);
}

TEST(ShareWork, WhatAnItemThrowsArrivesOnceEveryThreadHasEnded) {
    for (unsigned threads : {1u, 2u}) {
        SCOPED_TRACE(threads);
        std::atomic<int> ran = 0;
        EXPECT_THROW(common::shareWork(
                         1000, threads, 16,
                         [&](std::size_t i, std::span<char>) {
                             ++ran;
                             if (i == 3)
                                 throw std::runtime_error("unreadable");
                             std::this_thread::sleep_for(1ms);
                         },
                         [] {}),
                     std::runtime_error);
        // Nothing runs on after the throw has reached the caller.
        const int ranWhenThrown = ran;
        // Twenty times the length of one item: a thread still taking items would raise the count
        // in that time.
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(ran, ranWhenThrown);
        EXPECT_LT(ran, 1000);
        if (threads == 1) {
            // A single thread takes the items in order, so 0, 1, 2 and the throwing 3 make four
            // runs.
            EXPECT_EQ(ran, 4);
        }
    }
}

} // namespace
