/*
 * Decides whether looking at a path could hang on a server, using only the kernel's mount table.
 * The text is split into lines and fields, each usable line becomes a normalised mount point with
 * its type, and the deepest mount above the path is then judged by that type. The path itself is
 * never touched, since touching it could cause the very wait to be avoided.
 */
#include "common/mount_table.h"

#include "common/files.h"

#include <algorithm>
#include <array>

namespace fs = std::filesystem;

namespace common {
namespace {

// The table writes a space, tab, line break and backslash in a path as \ooo.
std::string unescaped(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // Needs three octal digits after the backslash; anything else is copied as it stands.
        // "\040" gives 4 * 8 = 32, a space. Decoded characters are not looked at again, so
        // "\134040" becomes the text "\040".
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                     (field[i + 3] - '0'));
            // The loop's own step passes the fourth character.
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The fields are views into `line`, valid only as long as the text behind it. Runs of spaces
// separate like a single one.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        line.remove_prefix(start);
        // find() gives npos for the last field, which min() turns into the rest of the line.
        const size_t end = std::min(line.find(' '), line.size());
        fields.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return fields;
}

} // namespace

std::vector<Mount> parseMountInfo(std::string_view text) {
    std::vector<Mount> mounts;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        // Split before unescaping: a space inside a path is still written as \040 here and cannot
        // break the field.
        const std::vector<std::string_view> fields = fieldsOf(text.substr(0, end));
        // Passes the line break too; min() covers a last line without one.
        text.remove_prefix(std::min(end + 1, text.size()));
        // id parent major:minor root point options [optional fields…] - type source options
        const auto separator =
            std::find(fields.begin() + std::min<size_t>(6, fields.size()), fields.end(), "-");
        // The number of optional fields varies, so the type can only be found through the "-". The
        // search starts after the six fixed fields, so a "-" among those is not taken for it.
        if (fields.size() < 5 || separator == fields.end() || separator + 1 == fields.end())
            continue;
        const std::string point = unescaped(fields[4]);
        if (!point.starts_with('/'))
            continue;
        // "36 35 0:40 / /mnt/a\040b rw - nfs4 host:/x rw" gives the point "/mnt/a b" and the type
        // "nfs4". Normalising lets onServerMount() compare the points part by part.
        mounts.push_back({fs::path(point).lexically_normal(), std::string(*(separator + 1))});
    }
    return mounts;
}

std::vector<Mount> readMounts(const fs::path& mountInfo) {
    // Far above a real table: a system with a thousand mounts lists some 150 KiB.
    const FileBytes content = readWholeFile(mountInfo, 16 * 1024 * 1024);
    // An unreadable table gives no mounts, and onServerMount() then answers false for every path.
    return content ? parseMountInfo(content.bytes) : std::vector<Mount>{};
}

bool mayWaitForAServer(std::string_view type) {
    // Compared whole and with case, which is why "nfs" and "nfs4" are both listed.
    static constexpr std::array<std::string_view, 14> kNetwork = {
        "nfs", "nfs4", "cifs",      "smb3",   "smbfs", "ncpfs", "9p",
        "afs", "ceph", "glusterfs", "lustre", "davfs", "coda",  "autofs"};
    static constexpr std::array<std::string_view, 10> kNetworkFuse = {
        "sshfs",    "rclone",    "s3fs",      "curlftpfs", "gvfsd-fuse",
        "smbnetfs", "glusterfs", "ceph-fuse", "gcsfuse",   "davfs2"};
    if (std::find(kNetwork.begin(), kNetwork.end(), type) != kNetwork.end())
        return true;
    constexpr std::string_view kFuse = "fuse.";
    // "fuse.sshfs" is looked up as "sshfs". A bare "fuse" names no program and gives false.
    return type.starts_with(kFuse) && std::find(kNetworkFuse.begin(), kNetworkFuse.end(),
                                                type.substr(kFuse.size())) != kNetworkFuse.end();
}

bool onServerMount(const std::vector<Mount>& mounts, const fs::path& place) {
    // Works on the text alone: symbolic links are not followed, as that would mean looking at the
    // disk.
    const fs::path normal = place.lexically_normal();
    const Mount* deepest = nullptr;
    size_t depth = 0;
    for (const Mount& mount : mounts) {
        // Compares whole path parts, so "/mnt/data" is not taken for a parent of "/mnt/database".
        const auto [inMount, inPlace] =
            std::mismatch(mount.point.begin(), mount.point.end(), normal.begin(), normal.end());
        // "/mnt/" normalised keeps an empty last part; a point matches when all its parts do.
        if (inMount != mount.point.end() && !(std::next(inMount) == mount.point.end() && inMount->empty()))
            continue;
        const size_t parts = static_cast<size_t>(std::distance(mount.point.begin(), mount.point.end()));
        // Deeper wins: for "/mnt/nas/x", the point "/mnt/nas" with 3 parts beats "/" with 1. On a
        // tie the later mount wins, as it covers the earlier one; a server mounted over its autofs
        // point is judged by its own type.
        if (!deepest || parts >= depth) {
            deepest = &mount;
            depth = parts;
        }
    }
    // With no matching mount the answer is false.
    return deepest && mayWaitForAServer(deepest->type);
}

} // namespace common
