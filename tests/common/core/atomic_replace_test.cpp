/*
 * Checks that replacing a file gives either the whole new contents or the untouched old ones. The
 * tests work in a scratch folder and look at three things: the outcome with its failed step, the
 * file's contents, and the folder's listing, where a forgotten temporary file would show up.
 * Failures are brought about at creating the temporary file, writing it and renaming it, and by a
 * maker that stops or throws.
 */
#include "common/atomic_replace.h"

#include "tests/common/core/file_size_limit.h"
#include "tests/common/core/scratch_folder.h"

#include <algorithm>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class AtomicReplace : public ScratchFolder {
  protected:
    // Only the file and what the test made beside it: no temporary file is left.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted to be compared with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AtomicReplace, ReplacesOrCreatesTheFileWhole) {
    const fs::path file = write("store.ini", "old");
    ASSERT_TRUE(common::replaceFileAtomically(file, "new contents").done());
    EXPECT_EQ(contents(file), "new contents");
    // The length is given because a string built from the bare literal would end at the zero byte,
    // as "a"; the contents must come through with all three bytes.
    ASSERT_TRUE(common::replaceFileAtomically(folder_ / "fresh.ini", std::string("a\0b", 3)).done());
    EXPECT_EQ(contents(folder_ / "fresh.ini"), std::string("a\0b", 3));
    EXPECT_EQ(entries(), (std::vector<std::string>{"fresh.ini", "store.ini"}));
}

// The link itself is replaced by a regular file: the new contents must not be written through it
// into the file it names.
TEST_F(AtomicReplace, ReplacesWhatALinkNamesWithAFileOfItsOwn) {
    const fs::path target = write("target", "kept");
    fs::create_symlink("target", folder_ / "link");
    ASSERT_TRUE(common::replaceFileAtomically(folder_ / "link", "new").done());
    EXPECT_FALSE(fs::is_symlink(folder_ / "link"));
    EXPECT_EQ(contents(folder_ / "link"), "new");
    EXPECT_EQ(contents(target), "kept");
}

TEST_F(AtomicReplace, AFailureLeavesTheOldFileAndNoTemporaryOne) {
    write("store.ini", "old");
    fs::create_directory(folder_ / "taken");
    struct Case {
        const char* name;
        fs::path file;
        common::FileStep step;
        std::errc error;
    };
    // The first case fails before there is a temporary file. The second gets as far as the rename,
    // which cannot put a file over a folder, so the temporary file already made has to be removed
    // again.
    const Case cases[] = {
        {"folder missing", folder_ / "none" / "store.ini", common::FileStep::createTemporary,
         std::errc::no_such_file_or_directory},
        {"a folder in the way", folder_ / "taken", common::FileStep::rename, std::errc::is_a_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const common::FileOutcome outcome = common::replaceFileAtomically(c.file, "new");
        EXPECT_EQ(outcome.failed, c.step);
        EXPECT_TRUE(outcome.error == c.error) << outcome.error.message();
        EXPECT_EQ(entries(), (std::vector<std::string>{"store.ini", "taken"}));
        // The listing covers only the top folder, so a file left inside this one needs its own
        // check.
        EXPECT_TRUE(fs::is_empty(folder_ / "taken"));
    }
    EXPECT_EQ(contents(folder_ / "store.ini"), "old");
}

TEST_F(AtomicReplace, AWriteThatFailsHalfwayLeavesTheOldFile) {
    const fs::path file = write("store.ini", "old");
    common::FileOutcome outcome;
    {
        // A hundred bytes do not fit under this limit, so the write fails; the block keeps the
        // limit to the replacement alone.
        FileSizeLimit limit(10);
        outcome = common::replaceFileAtomically(file, std::string(100, 'x'));
    }
    EXPECT_EQ(outcome.failed, common::FileStep::write);
    EXPECT_TRUE(outcome.error == std::errc::file_too_large) << outcome.error.message();
    EXPECT_EQ(contents(file), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"store.ini"}));
}

// Bytes made piece by piece: the file appears whole or not at all, whether the maker
// finishes, stops, throws or meets a failing write (which it is told of).
TEST_F(AtomicReplace, PiecesReplaceTheFileOnlyWhenTheMakerFinishes) {
    struct Case {
        const char* name;
        int stopAfter; // pieces; -1: never
        bool throws;
        // Not compared for the case that throws, where the outcome is never assigned.
        common::FileStep failed;
    };
    for (const Case c : {Case{"finished", -1, false, common::FileStep::none},
                         Case{"stopped", 2, false, common::FileStep::stopped},
                         Case{"threw", 2, true, common::FileStep::none}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = write("music.ogg", "old");
        common::FileOutcome outcome;
        auto replace = [&] {
            outcome = common::replaceFileAtomically(file, [&](const common::ByteSink& sink) {
                for (int piece = 0; piece < 4; ++piece) {
                    // With stopAfter at 2, pieces 0 and 1 are written and the maker gives up
                    // before piece 2, so there are written bytes to discard.
                    if (piece == c.stopAfter && c.throws)
                        throw std::runtime_error("unreadable");
                    if (piece == c.stopAfter)
                        return false;
                    EXPECT_TRUE(sink("piece" + std::to_string(piece) + ";"));
                }
                return true;
            });
        };
        if (c.throws) {
            EXPECT_THROW(replace(), std::runtime_error);
        } else {
            replace();
            EXPECT_EQ(outcome.failed, c.failed);
        }
        EXPECT_EQ(contents(file),
                  c.failed == common::FileStep::none && !c.throws ? "piece0;piece1;piece2;piece3;" : "old");
        EXPECT_EQ(entries(), (std::vector<std::string>{"music.ogg"}));
    }
    bool refused = false;
    common::FileOutcome outcome;
    {
        FileSizeLimit limit(10);
        // The maker returns true although its piece was refused: the failed write must still
        // decide the outcome. The file holds "old" here from the last round of the loop.
        outcome = common::replaceFileAtomically(folder_ / "music.ogg", [&](const common::ByteSink& sink) {
            refused = !sink(std::string(100, 'x'));
            return true;
        });
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(outcome.failed, common::FileStep::write);
    EXPECT_EQ(contents(folder_ / "music.ogg"), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"music.ogg"}));
}

} // namespace
