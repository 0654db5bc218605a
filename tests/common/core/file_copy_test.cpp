/*
 * Checks copying into a file from a path, from a reader callback and from a byte range of an open
 * descriptor. The buffer and piece sizes are tiny, so even short inputs take several rounds, and a
 * callback records the size told for each piece. The tests then compare the outcome's step and
 * error, the recorded sizes and the bytes found in the destination. Several path tests run once
 * with the kernel copy allowed and once through the buffer alone, since the two ways must deliver
 * the same bytes but may cut pieces differently or name another failing step.
 */
#include "common/file_copy.h"

#include "common/file_status.h"
#include "tests/common/core/file_size_limit.h"
#include "tests/common/core/scratch_folder.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Kept different so that the told sizes show which way a copy went: a first piece of 7 is more
// than kPiece allows, so it came through the buffer.
constexpr size_t kBuffer = 7;
constexpr size_t kPiece = 5;

class FileCopy : public ScratchFolder {
  protected:
    struct Copy {
        common::FileOutcome outcome;
        std::vector<size_t> pieces; // as `copied` was told them
    };
    // A `stopAfter` of 0 never stops the copy: each size is recorded before the comparison, so the
    // count is at least 1 by then. With 2, the second call returns false.
    Copy copy(const fs::path& source, const fs::path& destination, common::CopyWay way,
              size_t stopAfter = 0) {
        Copy result;
        result.outcome = common::copyRegularFile(
            source, destination, buffer_, kPiece,
            [&](size_t got) {
                result.pieces.push_back(got);
                return result.pieces.size() != stopAfter;
            },
            way);
        return result;
    }
    // Checks a copy of `bytes` and how its pieces were told.
    void expectCopied(const Copy& copy, const fs::path& destination, const std::string& bytes, size_t piece) {
        // A fatal check here leaves only this helper, not the calling test, so a caller's loop
        // goes on with its next round.
        ASSERT_TRUE(copy.outcome.done()) << copy.outcome.error.message();
        EXPECT_EQ(contents(destination), bytes);
        // This is 0644, what a requested mode of 0666 leaves under a umask of 022. The check
        // therefore depends on the process's umask, which a caller can set beforehand.
        EXPECT_EQ(fs::status(destination).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read);
        // Must be fatal: back() on an empty vector is undefined.
        ASSERT_FALSE(copy.pieces.empty());
        EXPECT_EQ(copy.pieces.back(), 0u); // the end, told once
        EXPECT_EQ(std::count(copy.pieces.begin(), copy.pieces.end(), 0u), 1);
        // The size_t start value sets the type of the sum; a plain 0 would add up in int.
        EXPECT_EQ(std::accumulate(copy.pieces.begin(), copy.pieces.end(), size_t(0)), bytes.size());
        for (size_t got : copy.pieces)
            EXPECT_LE(got, piece);
    }
    char buffer_[kBuffer];
};

// Byte i is i * 7 + 1 cut to a char, so sample(3) holds 1, 8, 15. A value depends on its index
// alone, so a shorter sample is a prefix of a longer one. The pattern repeats only after 256
// bytes, so small pieces that are lost, doubled or swapped change the content.
std::string sample(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 1);
    return bytes;
}

TEST_F(FileCopy, CopiesEveryByteInPiecesEitherWay) {
    // The mask belongs to the whole process, so the old one is kept and put back after the loops;
    // expectCopied needs 022 for its mode check.
    const mode_t mask = ::umask(022);
    // The sizes sit around the cuts: nothing, one byte, one short of a piece (4), a whole piece
    // (5), one more than the buffer holds (8), and enough for many rounds.
    for (common::CopyWay way : {common::CopyWay::kernelWhereAllowed, common::CopyWay::bufferOnly})
        for (size_t size : {size_t(0), size_t(1), kPiece - 1, kPiece, kBuffer + 1, size_t(1000)}) {
            SCOPED_TRACE(std::to_string(size) +
                         (way == common::CopyWay::bufferOnly ? " through the buffer" : ""));
            const fs::path source = write("source", sample(size));
            // Each round has to create the destination anew, or the mode check could see the
            // permissions of an earlier round's file.
            fs::remove(folder_ / "copy");
            const Copy done = copy(source, folder_ / "copy", way);
            // The kernel copies where it can; where it cannot, the buffer takes over.
            expectCopied(done, folder_ / "copy", sample(size),
                         way == common::CopyWay::bufferOnly ? kBuffer : std::max(kPiece, kBuffer));
        }
    ::umask(mask);
}

// The caller may stop between pieces: the copy ends at once and keeps what it had.
TEST_F(FileCopy, StopsWhereTheCallerSays) {
    // The source has 100 bytes and a piece at most 7, so both stops come well before the end.
    for (common::CopyWay way : {common::CopyWay::kernelWhereAllowed, common::CopyWay::bufferOnly})
        for (size_t stopAfter : {size_t(1), size_t(2)}) {
            SCOPED_TRACE(std::to_string(stopAfter) + (way == common::CopyWay::bufferOnly ? " buffered" : ""));
            const fs::path source = write("source", sample(100));
            fs::remove(folder_ / "copy");
            const Copy stopped = copy(source, folder_ / "copy", way, stopAfter);
            EXPECT_EQ(stopped.outcome.failed, common::FileStep::stopped);
            // Exact, because no closing 0 may be told once the caller has stopped the copy.
            ASSERT_EQ(stopped.pieces.size(), stopAfter);
            size_t told = 0;
            for (size_t piece : stopped.pieces)
                told += piece;
            // The bytes told must be the bytes on disk: two full buffers, for example, mean
            // exactly the first 14 of the sample.
            EXPECT_EQ(contents(folder_ / "copy"), sample(100).substr(0, told));
        }
}

// The copy takes the bytes the file has once open: it does not ask past them for an end, so
// bytes added meanwhile stay out, while a file that shrinks or shows no size (as /proc's
// files) is still copied to its end.
TEST_F(FileCopy, TakesTheSizeTheFileHasOnceOpen) {
    const std::string procBytes = contents("/proc/version");
    // The "no size" case needs a file that reports 0 bytes yet yields some when read, so both
    // halves are checked before it is used.
    ASSERT_FALSE(procBytes.empty());
    ASSERT_EQ(fs::file_size("/proc/version"), 0u);
    struct Case {
        const char* name;
        // Changes the source in the middle of the copy; null for the case that leaves its source
        // alone.
        std::function<void(const fs::path&)> afterFirstPiece;
        std::string arrived;
    };
    // The first piece is at most 7 bytes, so both changes land ahead of the copy. Growing makes
    // the source 25 bytes long, yet 20 must arrive; shrinking cuts it to 12, and the copy must end
    // there without an error.
    const Case cases[] = {
        {"grows", [](const fs::path& source) { std::ofstream(source, std::ios::app) << "later"; },
         sample(20)},
        {"shrinks", [](const fs::path& source) { fs::resize_file(source, 12); }, sample(12)},
        {"no size", nullptr, procBytes},
    };
    for (common::CopyWay way : {common::CopyWay::kernelWhereAllowed, common::CopyWay::bufferOnly})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (way == common::CopyWay::bufferOnly ? " buffered" : ""));
            const fs::path source =
                c.afterFirstPiece ? write("source", sample(20)) : fs::path("/proc/version");
            fs::remove(folder_ / "copy");
            Copy result;
            // Called directly and not through copy(), as this callback also has to change the
            // source.
            result.outcome = common::copyRegularFile(
                source, folder_ / "copy", buffer_, kPiece,
                [&](size_t got) {
                    // `pieces` is still empty only in the first call, so the change happens once,
                    // before that piece is recorded.
                    if (result.pieces.empty() && c.afterFirstPiece)
                        c.afterFirstPiece(source);
                    result.pieces.push_back(got);
                    return true;
                },
                way);
            ASSERT_TRUE(result.outcome.done()) << result.outcome.error.message();
            EXPECT_EQ(contents(folder_ / "copy"), c.arrived);
            EXPECT_EQ(result.pieces.back(), 0u);
        }
}

TEST_F(FileCopy, ReplacesTheDestinationAndFollowsALinkedSource) {
    write("source", "short");
    // The target is relative and resolves against the link's own folder, not the working
    // directory.
    fs::create_symlink("source", folder_ / "link");
    // 22 bytes against the 5 that replace them, so a tail left from the old file would show in the
    // comparison.
    write("copy", "a much longer old file");
    expectCopied(copy(folder_ / "link", folder_ / "copy", common::CopyWay::kernelWhereAllowed),
                 folder_ / "copy", "short", std::max(kPiece, kBuffer));
}

TEST_F(FileCopy, FallsBackToTheBufferAcrossFileSystems) {
    // /dev/shm is a memory file system on every Linux this runs on; the scratch folder is not,
    // and Linux (since 5.19) has no kernel copy between file systems of different types.
    const auto here = common::fileIdentity(folder_), there = common::fileIdentity("/dev/shm");
    ASSERT_TRUE(here && there);
    ASSERT_NE(here->device, there->device) << "the scratch folder is on /dev/shm's file system";
    // /dev/shm is shared by all processes, so the process id keeps test runs at the same time
    // apart.
    const fs::path source = fs::path("/dev/shm") / ("common-copy-" + std::to_string(::getpid()));
    std::ofstream(source, std::ios::binary) << sample(1000);
    const Copy there_to_here = copy(source, folder_ / "copy", common::CopyWay::kernelWhereAllowed);
    const fs::path back = source.string() + ".back";
    // Copies the result of the first copy back, so both directions are tried and the bytes must
    // survive the round trip.
    const Copy here_to_there = copy(folder_ / "copy", back, common::CopyWay::kernelWhereAllowed);
    const std::string copiedBack = contents(back);
    // Both files lie outside the scratch folder, so they are removed before the fatal checks
    // below, which would leave the test at once.
    fs::remove(source);
    fs::remove(back);
    ASSERT_TRUE(there_to_here.outcome.done()) << there_to_here.outcome.error.message();
    expectCopied(there_to_here, folder_ / "copy", sample(1000), kBuffer);
    EXPECT_EQ(there_to_here.pieces.front(), kBuffer); // through the buffer
    ASSERT_TRUE(here_to_there.outcome.done());
    EXPECT_EQ(copiedBack, sample(1000));
}

TEST_F(FileCopy, RefusesWhatIsNoRegularFileAndSaysWhereItFailed) {
    fs::create_directory(folder_ / "folder");
    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a
    // copy that waited would hang the test.
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    fs::create_symlink("none", folder_ / "dangling");
    write("source", "bytes");
    struct Case {
        const char* name;
        fs::path source, destination;
        common::FileStep step;
        // Empty where the source is refused for its kind: no system call failed then, so the
        // outcome must carry no error code.
        std::optional<std::errc> error;
    };
    const Case cases[] = {
        {"missing", folder_ / "none", folder_ / "copy", common::FileStep::openSource,
         std::errc::no_such_file_or_directory},
        {"dangling", folder_ / "dangling", folder_ / "copy", common::FileStep::openSource,
         std::errc::no_such_file_or_directory},
        {"folder", folder_ / "folder", folder_ / "copy", common::FileStep::notRegular, {}},
        {"pipe", folder_ / "fifo", folder_ / "copy", common::FileStep::notRegular, {}},
        {"device", "/dev/zero", folder_ / "copy", common::FileStep::notRegular, {}},
        {"no destination folder", folder_ / "source", folder_ / "none" / "copy",
         common::FileStep::createDestination, std::errc::no_such_file_or_directory},
        {"a folder as destination", folder_ / "source", folder_ / "folder",
         common::FileStep::createDestination, std::errc::is_a_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (common::CopyWay way : {common::CopyWay::kernelWhereAllowed, common::CopyWay::bufferOnly}) {
            const Copy failed = copy(c.source, c.destination, way);
            EXPECT_EQ(failed.outcome.failed, c.step);
            if (c.error)
                EXPECT_TRUE(failed.outcome.error == *c.error) << failed.outcome.error.message();
            else
                EXPECT_FALSE(failed.outcome.error);
            // The callback must not be called at all, not even with the closing 0.
            EXPECT_TRUE(failed.pieces.empty());
        }
    }
    // Holds for every row above, so a refused source must be noticed before the destination is
    // created.
    EXPECT_FALSE(fs::exists(folder_ / "copy"));
}

TEST_F(FileCopy, ASourceWhoseBytesCannotBeReadFailsAtTheRead) {
    // A regular file by its kind: this process's memory, unmapped at its start.
    for (common::CopyWay way : {common::CopyWay::kernelWhereAllowed, common::CopyWay::bufferOnly}) {
        const Copy failed = copy("/proc/self/mem", folder_ / "copy", way);
        // The read step is expected even where the kernel copy is allowed, unlike for a full
        // destination, where that way reports its own step.
        EXPECT_EQ(failed.outcome.failed, common::FileStep::read);
        EXPECT_TRUE(failed.outcome.error == std::errc::io_error) << failed.outcome.error.message();
    }
}

TEST_F(FileCopy, AFullDestinationFailsAtTheWriteOrTheKernelCopy) {
    const fs::path source = write("source", sample(100));
    // The same full destination is named differently: the kernel copy reads and writes in one
    // step, while the buffer way has a write of its own that fails.
    struct Case {
        common::CopyWay way;
        common::FileStep step;
    };
    for (const Case& c : {Case{common::CopyWay::kernelWhereAllowed, common::FileStep::copy},
                          Case{common::CopyWay::bufferOnly, common::FileStep::write}}) {
        // Declared outside the inner block so that it outlives the limit, which is in place only
        // during the copy.
        Copy failed;
        {
            FileSizeLimit limit(20);
            failed = copy(source, folder_ / "copy", c.way);
        }
        EXPECT_EQ(failed.outcome.failed, c.step);
        EXPECT_TRUE(failed.outcome.error == std::errc::file_too_large) << failed.outcome.error.message();
    }
}

// A source that is no file on disk (a disc image's file): its pieces land in order, each told;
// a read that fails passes its exception through and leaves what arrived; a destination that
// cannot be made is said so before anything is read.
class CopyFromReader : public ScratchFolder {};

TEST_F(CopyFromReader, WritesThePiecesAndPassesAFailedReadThrough) {
    const std::string bytes = "0123456789abcdefghij";
    struct Case {
        size_t failAt; // the read that throws; 0 for none
        std::string arrived;
    };
    // With the failure at read 3, two reads of 7 bytes have succeeded, so "0123456789abcd" must
    // remain.
    for (const Case& c : {Case{0, bytes}, Case{3, bytes.substr(0, 2 * kBuffer)}}) {
        SCOPED_TRACE(c.failAt);
        size_t done = 0, reads = 0;
        std::vector<size_t> told;
        auto read = [&](std::span<char> buffer) {
            // Counted before the comparison, so reads start at 1 and a `failAt` of 0 never
            // matches.
            if (++reads == c.failAt)
                throw std::runtime_error("a sector cannot be read");
            // Once all 20 bytes are handed out this is 0, which tells the copy that the source has
            // ended; hence the told sizes 7, 7, 6, 0.
            const size_t n = std::min(buffer.size(), bytes.size() - done);
            std::copy_n(bytes.data() + done, n, buffer.data());
            done += n;
            return n;
        };
        const fs::path destination = folder_ / "copy";
        std::vector<char> buffer(kBuffer);
        auto copy = [&] {
            return common::copyFromReader(read, destination, buffer, [&](size_t got) {
                told.push_back(got);
                return true;
            });
        };
        if (c.failAt) {
            EXPECT_THROW(copy(), std::runtime_error);
        } else {
            EXPECT_TRUE(copy().done());
            EXPECT_EQ(told, (std::vector<size_t>{7, 7, 6, 0}));
        }
        // The second round finds the 20 bytes of the first still there, so its 14 bytes also show
        // that old content is dropped.
        EXPECT_EQ(contents(destination), c.arrived);
    }
    std::vector<char> buffer(kBuffer);
    bool read = false;
    const common::FileOutcome outcome = common::copyFromReader(
        [&](std::span<char>) {
            read = true;
            return size_t(0);
        },
        folder_ / "no such folder" / "copy", buffer, [](size_t) { return true; });
    EXPECT_EQ(outcome.failed, common::FileStep::createDestination);
    EXPECT_FALSE(read);
}

} // namespace

// A run of bytes inside an open file, as a cooked disc image holds one of its files.
TEST_F(FileCopy, CopiesARangeOfAnOpenFileAndFailsWhereTheFileEndsFirst) {
    const std::string bytes = "0123456789abcdefghijklmnopqrstuvwxyz";
    const fs::path image = write("image", bytes);
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The image has 36 bytes. Range 30+6 ends exactly at its end and succeeds with pieces 5 and 1;
    // 30+10 gets the same 6 bytes, then fails at the read with no closing 0. An empty range still
    // tells one 0 and leaves an empty file.
    const struct {
        std::uint64_t offset, count;
        size_t stopAfter;
        common::FileStep failed;
        std::string arrived;
        std::vector<size_t> told;
    } cases[] = {
        {3, 12, 0, common::FileStep::none, bytes.substr(3, 12), {5, 5, 2, 0}},
        {30, 6, 0, common::FileStep::none, bytes.substr(30), {5, 1, 0}},
        {0, 0, 0, common::FileStep::none, "", {0}},
        {30, 10, 0, common::FileStep::read, bytes.substr(30), {5, 1}},
        {3, 12, 2, common::FileStep::stopped, bytes.substr(3, 10), {5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.count));
        std::vector<size_t> told;
        const common::FileOutcome outcome =
            common::copyFileRange(fd, c.offset, c.count, folder_ / "copy", buffer_, kPiece, [&](size_t got) {
                told.push_back(got);
                return told.size() != c.stopAfter;
            });
        EXPECT_EQ(outcome.failed, c.failed);
        // The destination stays between rows, so each copy must also clear the one before: the
        // empty range follows a row that left 6 bytes.
        EXPECT_EQ(contents(folder_ / "copy"), c.arrived);
        EXPECT_EQ(told, c.told);
    }
    // Seeking by 0 from the current place only reports the position. It must still be at the
    // start, so the range has to be read by offset without moving the descriptor that the caller
    // shares.
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0) << "the file's own position moved";
    ::close(fd);
}
