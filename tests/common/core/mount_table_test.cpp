/*
 * Checks the parsing of the kernel's mount table and the question built on it: whether a path lies
 * on a file system that may wait for a server. Fixed texts in the mountinfo format give the parser
 * its input, and the resulting mounts, in their order, are what the path question searches. The
 * last test reads the real table of the running process.
 */
#include "common/mount_table.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(MountTable, ReadsThePointAndTypeOfEachLine) {
    // The type is found behind the lone "-", since the number of optional fields before it varies
    // from none to several. Lines that can't give both an absolute point and a type are dropped
    // without stopping the rest.
    const std::vector<common::Mount> mounts = common::parseMountInfo(
        "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
        "41 22 0:35 / /mnt/nas rw - autofs systemd-1 rw,fd=48\n"          // no optional field
        "112 41 0:52 / /mnt/nas rw shared:60 master:3 - nfs4 srv:/x rw\n" // two, stacked on the same point
        "118 22 8:17 / /media/ann/My\\040Stick\\134x rw - fuseblk /dev/sdb1 rw\n"
        "9 1 0:1 / /cut rw shared:1\n"             // no separator: passed over
        "9 1 0:1 / relative rw - ext4 /dev/x rw\n" // not a path: passed over
        "9 1 0:1 / /no/type rw -\n"                // nothing after the separator
        "\n"
        "trailing\n");
    // Also keeps the index into the four expected pairs in range.
    ASSERT_EQ(mounts.size(), 4u);
    // The table writes special characters as octal escapes: \040 is a space and \134 a backslash.
    const std::pair<fs::path, std::string> expected[] = {
        {"/", "ext4"}, {"/mnt/nas", "autofs"}, {"/mnt/nas", "nfs4"}, {"/media/ann/My Stick\\x", "fuseblk"}};
    for (size_t i = 0; i < mounts.size(); ++i) {
        EXPECT_EQ(mounts[i].point, expected[i].first) << i;
        EXPECT_EQ(mounts[i].type, expected[i].second) << i;
    }
}

TEST(MountTable, TellsFileSystemsThatWaitForAServer) {
    for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "9p", "autofs", "fuse.sshfs", "fuse.rclone"})
        EXPECT_TRUE(common::mayWaitForAServer(type)) << type;
    // FUSE alone doesn't mean a server: a bare "fuse", an empty subtype and a local one such as
    // fuseiso all give no.
    for (const char* type :
         {"ext4", "vfat", "iso9660", "udf", "fuseblk", "fuse.fuseiso", "fuse.", "fuse", ""})
        EXPECT_FALSE(common::mayWaitForAServer(type)) << type;
}

// A place lies on the deepest mount above it, the last one stacked there when several are.
TEST(MountTable, APlaceLiesOnTheDeepestLastMountAboveIt) {
    const std::vector<common::Mount> mounts =
        common::parseMountInfo("1 0 0:1 / / rw - ext4 a rw\n"
                               "2 1 0:2 / /mnt/nas rw - autofs b rw\n"
                               "3 1 0:3 / /mnt/auto rw - autofs c rw\n"
                               "4 3 0:4 / /mnt/auto rw - ext4 d rw\n"
                               "5 2 0:5 / /mnt/nas/local rw - ext4 e rw\n"
                               "6 1 0:6 / /mnt/na rw - ext4 f rw\n");
    // Whole path components count: "/mnt/nasty" begins with the letters of "/mnt/nas" but lies on
    // "/". For "/mnt/auto/x" two mounts share the point, and the later ext4 hides the autofs. The
    // path with ".." is resolved to "/mnt/nas" first.
    const std::pair<fs::path, bool> cases[] = {
        {"/mnt", false},           {"/mnt/nas", true},     {"/mnt/nas/", true},   {"/mnt/nas/deep/er", true},
        {"/mnt/nas/local", false}, {"/mnt/auto/x", false}, {"/mnt/nasty", false}, {"/mnt/na", false},
        {"/mnt/x/../nas", true},
    };
    for (const auto& [place, waits] : cases)
        EXPECT_EQ(common::onServerMount(mounts, place), waits) << place;
    EXPECT_FALSE(common::onServerMount({}, "/mnt/nas"));
}

TEST(MountTable, ReadsThisProcessesMounts) {
    const std::vector<common::Mount> mounts = common::readMounts();
    EXPECT_TRUE(
        std::any_of(mounts.begin(), mounts.end(), [](const common::Mount& m) { return m.point == "/"; }));
    // A table that can't be read gives no mounts rather than an error.
    EXPECT_TRUE(common::readMounts("/nonexistent/mountinfo").empty());
}

} // namespace
