#include "common/atomic_replace.h"

#include "tests/common/core/file_size_limit.h"
#include "tests/common/core/scratch_folder.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

class AtomicReplace : public ScratchFolder {
  protected:
    // Only the file and what the test made beside it: no temporary file is left.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AtomicReplace, ReplacesOrCreatesTheFileWhole) {
    const fs::path file = write("store.ini", "old");
    ASSERT_TRUE(common::replaceFileAtomically(file, "new contents").done());
    EXPECT_EQ(contents(file), "new contents");
    ASSERT_TRUE(common::replaceFileAtomically(folder_ / "fresh.ini", std::string("a\0b", 3)).done());
    EXPECT_EQ(contents(folder_ / "fresh.ini"), std::string("a\0b", 3));
    EXPECT_EQ(entries(), (std::vector<std::string>{"fresh.ini", "store.ini"}));
}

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
        EXPECT_TRUE(fs::is_empty(folder_ / "taken"));
    }
    EXPECT_EQ(contents(folder_ / "store.ini"), "old");
}

TEST_F(AtomicReplace, AWriteThatFailsHalfwayLeavesTheOldFile) {
    const fs::path file = write("store.ini", "old");
    common::FileOutcome outcome;
    {
        FileSizeLimit limit(10);
        outcome = common::replaceFileAtomically(file, std::string(100, 'x'));
    }
    EXPECT_EQ(outcome.failed, common::FileStep::write);
    EXPECT_TRUE(outcome.error == std::errc::file_too_large) << outcome.error.message();
    EXPECT_EQ(contents(file), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"store.ini"}));
}

} // namespace
