/*
 * Exercises the reading, listing and writing helpers on real files in a temporary folder. The
 * fixture makes that folder before each test and removes it afterwards, and its write helper hands
 * back the path that the read calls take. The tests fix the edges: limits that are reached or
 * passed, entries that aren't regular files, records cut by piece borders, and links. Failures are
 * compared by their exact reason, not only by the fact that a call failed.
 */
#include "common/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Files : public testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test's name keep test processes running side by side out of
        // each other's folder.
        folder_ = fs::temp_directory_path() / ("common-files-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers come round again, so a folder left by a run that broke off may still be
        // here.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is returned.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return folder_ / name;
    }
    fs::path folder_;
};

TEST_F(Files, ReadsARegularFileWholeIncludingNulBytes) {
    // The length is given because a plain literal would end at the NUL: a, NUL, b, CR, LF and c
    // make 6.
    const std::string bytes("a\0b\r\nc", 6);
    auto result = common::readWholeFile(write("f", bytes));
    ASSERT_TRUE(result);
    EXPECT_EQ(result.bytes, bytes);
}

TEST_F(Files, ReadsAnEmptyFileAndOneExactlyAtTheLimit) {
    EXPECT_EQ(common::readWholeFile(write("empty", "")).bytes, "");
    // The limit is inclusive: ten bytes pass a limit of 10, and the next test shows that eleven
    // don't.
    auto atLimit = common::readWholeFile(write("ten", "0123456789"), 10);
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit.bytes, "0123456789");
}

TEST_F(Files, RefusesAFileOverTheLimit) {
    auto result = common::readWholeFile(write("eleven", "0123456789A"), 10);
    EXPECT_EQ(result.failure, common::ReadFailure::tooLarge);
    // The text is formed from the limit passed here, not from the 10 used for the read: 64 * 1024
    // bytes read as 64 KiB.
    EXPECT_EQ(common::describe(result, 64 * 1024), "larger than 64 KiB");
}

TEST_F(Files, TellsAMissingFileFromAnUnreadableOne) {
    EXPECT_EQ(common::readWholeFile(folder_ / "none").failure, common::ReadFailure::missing);
    // A missing parent folder counts as a missing file too.
    EXPECT_EQ(common::readWholeFile(folder_ / "none" / "deeper").failure, common::ReadFailure::missing);
    if (::geteuid() != 0) { // root reads whatever the mode says
        auto file = write("locked", "x");
        fs::permissions(file, fs::perms::none);
        EXPECT_EQ(common::readWholeFile(file).failure, common::ReadFailure::unreadable);
    }
}

// A pipe without a writer would block a plain read forever; a device may never end.
TEST_F(Files, NeverReadsAPipeADeviceASocketOrAFolder) {
    const fs::path fifo = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(common::readWholeFile(fifo).failure, common::ReadFailure::notRegular);
    EXPECT_EQ(common::readWholeFile("/dev/zero").failure, common::ReadFailure::notRegular);
    EXPECT_EQ(common::readWholeFile(folder_).failure, common::ReadFailure::notRegular);
    // The link is followed and what it leads to is judged, so a link can't bring a device in.
    fs::create_symlink("/dev/zero", folder_ / "zero");
    EXPECT_EQ(common::readWholeFile(folder_ / "zero").failure, common::ReadFailure::notRegular);

    const fs::path socketPath = folder_ / "sock";
    common::UniqueFd sock(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding is what creates the socket's entry in the folder; where it fails there is nothing to
    // read and the check is left out.
    if (::bind(sock.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        EXPECT_EQ(common::readWholeFile(socketPath).failure, common::ReadFailure::notRegular);
    }
}

// Runs of whole records, whatever the pieces: a separator split between two pieces, a record
// longer than a piece, no separator at all, an empty file.
TEST_F(Files, ReadsRecordRunsOfWholeRecordsWhateverThePieces) {
    // Traced for the first row: pieces of 3 cut the text into "ab\n" and "\ncd", so the separator
    // is complete only with the second piece. The first run then ends behind it, and "cd" follows
    // as the rest.
    const struct {
        const char* name;
        std::string bytes;
        size_t piece;
        // A run reaches to the last separator at hand, so it may hold several records; what
        // follows the last separator comes as a run of its own. An empty file gives no run at all.
        std::vector<std::string> runs;
    } cases[] = {
        {"separator across pieces", "ab\n\ncd", 3, {"ab\n\n", "cd"}},
        {"separator ending a piece", "ab\n\ncd\n\n", 4, {"ab\n\n", "cd\n\n"}},
        {"record over pieces", "abcdefghij\n\nk", 3, {"abcdefghij\n\n", "k"}},
        {"several records a piece", "a\n\nb\n\nc\n\nd", 64, {"a\n\nb\n\nc\n\n", "d"}},
        {"no separator", "abcdefg", 2, {"abcdefg"}},
        {"a lone newline is none", "a\nb\nc", 2, {"a\nb\nc"}},
        {"empty", "", 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> runs;
        // The limit of 100 is above each text here, so only the piece size is at work.
        const common::FileBytes read = common::readRecordRuns(write("records", c.bytes), "\n\n", c.piece, 100,
                                                              [&](std::string_view run) {
                                                                  // Copied, since a string_view doesn't own its bytes.
                                                                  runs.emplace_back(run);
                                                                  return true;
                                                              });
        EXPECT_TRUE(read) << int(read.failure);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST_F(Files, ReadingRecordRunsStopsWhenToldAndRefusesWhatReadWholeFileRefuses) {
    std::vector<std::string> runs;
    auto take = [&](std::string_view run) {
        runs.emplace_back(run);
        // Asks the reader to stop after the first run.
        return false;
    };
    // Being told to stop counts as success, not as a failure; the second record is never handed
    // over.
    EXPECT_TRUE(common::readRecordRuns(write("two", "a\n\nb\n\n"), "\n\n", 2, 100, take));
    EXPECT_EQ(runs, std::vector<std::string>{"a\n\n"});

    // The callback appends to this vector, so it must be empty for the check at the end to show
    // that no refused file delivered a run.
    runs.clear();
    const fs::path fifo = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        fs::path file;
        common::ReadFailure failure;
    } cases[] = {
        {"a record over the limit", write("long", std::string(30, 'x') + "\n\n"),
         common::ReadFailure::tooLarge},
        {"missing", folder_ / "none", common::ReadFailure::missing},
        {"pipe", fifo, common::ReadFailure::notRegular},
        {"device", "/dev/zero", common::ReadFailure::notRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pieces of 8 under a limit of 20: the record of 30 letters passes the limit before its
        // separator is found.
        EXPECT_EQ(common::readRecordRuns(c.file, "\n\n", 8, 20, take).failure, c.failure);
    }
    EXPECT_TRUE(runs.empty());
}

TEST_F(Files, FollowsALinkToARegularFile) {
    auto target = write("target", "data");
    fs::create_symlink(target, folder_ / "link");
    EXPECT_EQ(common::readWholeFile(folder_ / "link").bytes, "data");
}

TEST_F(Files, ListsAFolderByNameWithoutFollowingLinks) {
    write("b", "");
    fs::create_directory(folder_ / "a");
    fs::create_directory_symlink(folder_ / "a", folder_ / "c");
    ASSERT_EQ(::mkfifo((folder_ / "d").c_str(), 0600), 0);
    std::vector<common::FolderEntry> entries;
    ASSERT_TRUE(common::listFolder(folder_, entries));
    // The checks below index up to 3, so the count has to be right before they run.
    ASSERT_EQ(entries.size(), 4u);
    // Created after "b" but listed before it: the order is by name, not by creation.
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(entries[0].type, common::EntryType::folder);
    EXPECT_EQ(entries[1].type, common::EntryType::file);
    // "c" leads to a folder and is still reported as a link.
    EXPECT_EQ(entries[2].type, common::EntryType::symlink);
    EXPECT_EQ(entries[3].type, common::EntryType::other);
    EXPECT_FALSE(common::listFolder(folder_ / "none", entries));
    // A failed listing leaves the entries of the earlier one in place.
    EXPECT_EQ(entries.size(), 4u);
}

// Sizes of regular files only, a link's being the size of what it leads to.
TEST_F(Files, ListsTheSizesOfRegularFilesWhenAsked) {
    write("file", "12345");
    write("empty", "");
    fs::create_symlink("file", folder_ / "link");
    fs::create_symlink("none", folder_ / "dangling");
    fs::create_directory(folder_ / "folder");
    fs::create_directory_symlink(folder_ / "folder", folder_ / "folderlink");
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    std::vector<common::FolderEntry> entries;
    ASSERT_TRUE(common::listFolder(folder_, entries, common::ListDetail::fileSizes));
    std::map<std::string, std::optional<std::uintmax_t>> sizes;
    for (const auto& entry : entries)
        sizes[entry.name] = entry.fileSize;
    // A size of 0 and no size are different answers: the empty file has the first, folders, pipes
    // and a link to nothing have the second.
    const std::map<std::string, std::optional<std::uintmax_t>> expected{
        {"file", 5},
        {"empty", 0},
        {"link", 5},
        {"dangling", std::nullopt},
        {"folder", std::nullopt},
        {"folderlink", std::nullopt},
        {"fifo", std::nullopt},
    };
    EXPECT_EQ(sizes, expected);
    // Takes the vector already filled with sizes, so an entry kept from the first listing would
    // show up below.
    ASSERT_TRUE(common::listFolder(folder_, entries));
    for (const auto& entry : entries)
        EXPECT_FALSE(entry.fileSize) << entry.name << ": looked up without being asked";
}

TEST_F(Files, WriteAllWritesEverythingOrSaysWhy) {
    auto file = folder_ / "out";
    {
        // The inner block closes the descriptor before the size is checked.
        common::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
        // The result is 0 on success and otherwise the errno value, as the two failing calls below
        // show.
        EXPECT_EQ(common::writeAll(fd.get(), std::string(200000, 'x')), 0);
    }
    EXPECT_EQ(fs::file_size(file), 200000u);
    // On Linux each write to this device fails with ENOSPC, which stands for a full disk without
    // filling one.
    common::UniqueFd full(::open("/dev/full", O_WRONLY));
    if (full.get() >= 0) {
        EXPECT_EQ(common::writeAll(full.get(), "x"), ENOSPC);
    }
    EXPECT_EQ(common::writeAll(-1, "x"), EBADF);
}

TEST_F(Files, ReadsTheStartOfARegularFileOnly) {
    auto file = write("head", "MZ and the rest");
    EXPECT_EQ(common::readFileStart(file, 2).bytes, "MZ");
    // The count is an upper bound: a file of 15 bytes is returned whole, and a longer file than
    // asked for is no failure, unlike with readWholeFile.
    EXPECT_EQ(common::readFileStart(file, 100).bytes, "MZ and the rest");
    EXPECT_EQ(common::readFileStart(write("empty", ""), 2).bytes, "");
    const fs::path fifo = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(common::readFileStart(fifo, 2).failure, common::ReadFailure::notRegular);
    EXPECT_EQ(common::readFileStart("/dev/zero", 2).failure, common::ReadFailure::notRegular);
    EXPECT_EQ(common::readFileStart(folder_ / "none", 2).failure, common::ReadFailure::missing);
}

} // namespace
