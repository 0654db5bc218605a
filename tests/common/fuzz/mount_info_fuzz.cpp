// The mount table names paths any user may choose (a mount point with spaces, backslashes).
#include "common/mount_table.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<common::Mount> mounts =
        common::parseMountInfo(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const common::Mount& mount : mounts)
        if (!mount.point.is_absolute() || mount.type.empty())
            __builtin_trap();
    common::onServerMount(mounts, "/media/user/disc");
    return 0;
}
