/*
 * Checks what the path queries (kind, size, identity, write access, free space) answer for real
 * entries on disk. The fixture makes the same entries afresh for each test, so a test may change
 * modes without touching the next one. Most tests then ask about paths in that folder, among them
 * links, a pipe and names that lead nowhere. A guard object closes one folder to writing for as
 * long as a test body runs.
 */
#include "common/file_status.h"

#include "tests/common/core/scratch_folder.h"

#include "common/files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class FileStatus : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        write("file", "12345");
        // Replaces the whole mode, so no execute bit is left and the file can't count as a
        // program.
        fs::permissions(folder_ / "file", fs::perms::owner_read | fs::perms::owner_write);
        write("program", "#!/bin/sh\n");
        fs::permissions(folder_ / "program", fs::perms::owner_all);
        fs::create_directory(folder_ / "folder");
        // Link targets are relative: they resolve against the folder that holds the link, not the
        // working folder.
        fs::create_symlink("file", folder_ / "link-to-file");
        fs::create_symlink("folder", folder_ / "link-to-folder");
        fs::create_symlink("program", folder_ / "link-to-program");
        fs::create_symlink("none", folder_ / "dangling");
        ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    }
};

struct Kind {
    const char* path; // in the scratch folder
    bool file, folder, program;
    // Empty for whatever isn't a regular file; an optional holding 0 would not compare equal to
    // it.
    std::optional<std::uintmax_t> size;
};

TEST_F(FileStatus, TellsWhatAPathIsFollowingLinks) {
    const Kind kinds[] = {
        {"file", true, false, false, 5},
        {"program", true, false, true, 10},
        {"folder", false, true, false, {}},
        {"link-to-file", true, false, false, 5},
        {"link-to-folder", false, true, false, {}},
        {"link-to-program", true, false, true, 10},
        {"dangling", false, false, false, {}},
        {"none", false, false, false, {}},
        {"fifo", false, false, false, {}},
        {"file/below", false, false, false, {}}, // through a file
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.path);
        const fs::path path = folder_ / kind.path;
        EXPECT_EQ(common::isFile(path), kind.file);
        EXPECT_EQ(common::isFolder(path), kind.folder);
        EXPECT_EQ(common::isProgram(path), kind.program);
        EXPECT_EQ(common::regularFileSize(path), kind.size);
    }
    EXPECT_FALSE(common::isFile(""));
    EXPECT_FALSE(common::isFolder(""));
}

TEST_F(FileStatus, AFolderWithExecuteBitsIsNoProgramNorIsAFileWithoutThem) {
    // Root may execute a file only when some execute bit is set, as any other user.
    fs::permissions(folder_ / "folder", fs::perms::all);
    EXPECT_FALSE(common::isProgram(folder_ / "folder"));
    // 0777 without the three execute bits leaves 0666.
    fs::permissions(folder_ / "file", fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                         fs::perms::others_exec));
    EXPECT_FALSE(common::isProgram(folder_ / "file"));
    // Adds to the mode instead of replacing it, giving 0667. The bit for others alone is enough
    // for a yes, though the owner's own is unset.
    fs::permissions(folder_ / "file", fs::perms::others_exec, fs::perm_options::add);
    EXPECT_TRUE(common::isProgram(folder_ / "file"));
}

TEST_F(FileStatus, ALinkHasTheIdentityOfWhatItNames) {
    const auto folder = common::fileIdentity(folder_ / "folder");
    // Must hold first: two empty identities would compare equal and let the checks below pass for
    // nothing.
    ASSERT_TRUE(folder);
    EXPECT_EQ(common::fileIdentity(folder_ / "link-to-folder"), folder);
    EXPECT_EQ(common::fileIdentity(folder_ / "folder" / ".." / "folder"), folder);
    EXPECT_NE(common::fileIdentity(folder_ / "file"), folder);
    EXPECT_NE(common::fileIdentity(folder_ / "file"), common::fileIdentity(folder_ / "program"));
    EXPECT_FALSE(common::fileIdentity(folder_ / "dangling"));
}

TEST_F(FileStatus, WriteAccessAndFreeSpaceOfWhatIsThere) {
    EXPECT_TRUE(common::canWrite(folder_));
    EXPECT_TRUE(common::canWrite(folder_ / "file"));
    EXPECT_FALSE(common::canWrite(folder_ / "none"));
    EXPECT_FALSE(common::canWrite(folder_ / "file" / "below"));
    // A missing answer becomes 0 and so fails the check; the file system needs some free space for
    // this to pass.
    EXPECT_GT(common::freeBytes(folder_).value_or(0), 0u);
    EXPECT_GT(common::freeBytes(folder_ / "file").value_or(0), 0u);
    EXPECT_FALSE(common::freeBytes(folder_ / "none"));
}

// A folder nobody may write in: without write permission for a user, immutable for root
// (whom permissions do not stop).
class ClosedFolder {
  public:
    // The mode is changed before the flag is set, because an immutable folder refuses a change of
    // mode.
    explicit ClosedFolder(const fs::path& folder) : folder_(folder) {
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        if (::geteuid() == 0)
            closed_ = setImmutable(true);
    }
    // Undoes the steps in reverse: the flag has to go first, or the mode couldn't be restored and
    // the folder's content couldn't be removed.
    ~ClosedFolder() {
        if (closed_)
            setImmutable(false);
        fs::permissions(folder_, fs::perms::owner_all);
    }
    // For a user the mode is enough; for root only the flag closes the folder.
    bool closed() const { return ::geteuid() != 0 || closed_; }

  private:
    // Reads the flags and changes one bit, so the folder's other flags survive. Returns false
    // where the file system doesn't know these calls.
    bool setImmutable(bool on) {
        common::UniqueFd fd(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        int flags = 0;
        if (fd.get() < 0 || ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ::ioctl(fd.get(), FS_IOC_SETFLAGS, &flags) == 0;
    }
    fs::path folder_;
    bool closed_ = false;
};

TEST_F(FileStatus, NoWriteAccessToAClosedFolder) {
    // A local of the test body, so the folder is open again before the fixture's TearDown runs.
    ClosedFolder closed(folder_ / "folder");
    ASSERT_TRUE(closed.closed()) << "the file system of " << folder_ << " has no immutable folders";
    EXPECT_FALSE(common::canWrite(folder_ / "folder"));
    EXPECT_TRUE(common::canWrite(folder_ / "file"));
}

} // namespace
