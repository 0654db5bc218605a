#include "launcher/platform/populated_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace launcher::platform {
namespace {

// The mapping's length is kept in front of the memory handed out; the header keeps
// the memory aligned for any pixel type.
constexpr std::size_t kHeader = 64;

} // namespace

void* allocatePopulated(std::size_t size) {
    if (size == 0 || size > SIZE_MAX - kHeader)
        return nullptr;
    const std::size_t length = size + kHeader;
    void* mapping =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    std::memcpy(mapping, &length, sizeof length);
    return static_cast<std::byte*>(mapping) + kHeader;
}

void freePopulated(void* memory) {
    if (!memory)
        return;
    std::byte* mapping = static_cast<std::byte*>(memory) - kHeader;
    std::size_t length = 0;
    std::memcpy(&length, mapping, sizeof length);
    ::munmap(mapping, length);
}

} // namespace launcher::platform
