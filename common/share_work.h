#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace common {

// Runs work(i, buffer) once for every i below `count` on up to `threads` threads, the calling
// one among them, each thread with a buffer of its own of `bufferSize` bytes. While the calling
// thread has nothing left to take and waits for the others, it runs `whileWaiting` about every
// 16 ms and once when they have ended. What a work item throws ends the sharing (the items not
// yet taken are not run) and is thrown again here once every thread has ended.
void shareWork(std::size_t count, unsigned threads, std::size_t bufferSize,
               const std::function<void(std::size_t, std::span<char>)>& work,
               const std::function<void()>& whileWaiting);

} // namespace common
