#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// One mount of the system: where a file system is mounted and its type ("ext4", "nfs4",
// "fuse.sshfs").
struct Mount {
    std::filesystem::path point;
    std::string type;
};

// The mounts a mount table in the format of /proc/self/mountinfo lists, in its order (a mount
// stacked on the same point comes later). Lines that do not read as a mount are passed over.
std::vector<Mount> parseMountInfo(std::string_view text);

// The mounts this process sees, read from `mountInfo`; none when it cannot be read.
std::vector<Mount> readMounts(const std::filesystem::path& mountInfo = "/proc/self/mountinfo");

// True for a file system whose every look may wait without end for a server that does not
// answer: network file systems, FUSE ones over a network, and an automount point not yet
// mounted (the look would mount it).
bool mayWaitForAServer(std::string_view type);

// True when the absolute path `place` lies on such a file system: the last-listed of the
// deepest mounts whose point is `place` or a folder above it. Only the table is read.
bool onServerMount(const std::vector<Mount>& mounts, const std::filesystem::path& place);

} // namespace common
