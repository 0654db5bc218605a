/*
 * Checks that removing a file and removing an empty folder each take only their own kind of entry
 * and leave the rest alone. A table pairs an entry with a remover, the expected error and the
 * survivors, and each row runs on a newly built tree.
 */
#include "common/file_removal.h"

#include "tests/common/core/scratch_folder.h"

#include <optional>

namespace fs = std::filesystem;

namespace {

class FileRemoval : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        write("file", "x");
        fs::create_directory(folder_ / "empty");
        fs::create_directory(folder_ / "full");
        write("full/kept", "x");
        fs::create_symlink("file", folder_ / "link-to-file");
        fs::create_symlink("empty", folder_ / "link-to-empty");
    }
};

// `name` and `left` are relative to the scratch folder.
struct Removal {
    const char* name;
    common::FileOutcome (*remove)(const fs::path&);
    std::optional<std::errc> error; // nothing: removed
    std::vector<const char*> left;  // what is still there afterwards
};

TEST_F(FileRemoval, RemovesOnlyWhatItIsFor) {
    using enum std::errc;
    const auto file = common::removeFile;
    const auto folder = common::removeEmptyFolder;
    // A link counts as a file, whatever it points to: removeFile takes the link and keeps its
    // target, while removeEmptyFolder refuses even a link to an empty folder.
    const Removal removals[] = {
        {"file", file, {}, {}},
        {"link-to-file", file, {}, {"file"}},
        {"none", file, no_such_file_or_directory, {}},
        {"empty", file, is_a_directory, {"empty"}},
        {"empty", folder, {}, {}},
        {"full", folder, directory_not_empty, {"full/kept"}},
        {"link-to-empty", folder, not_a_directory, {"link-to-empty", "empty"}},
        {"file", folder, not_a_directory, {"file"}},
        {"none", folder, no_such_file_or_directory, {}},
    };
    for (const Removal& r : removals) {
        SCOPED_TRACE(std::string(r.name) + (r.remove == folder ? " as a folder" : " as a file"));
        // Rebuilds the tree, since the first row removes "file" and the second expects it. Tearing
        // down first keeps the calls paired with the framework's own.
        TearDown();
        SetUp();
        const common::FileOutcome outcome = r.remove(folder_ / r.name);
        if (r.error) {
            EXPECT_EQ(outcome.failed, common::FileStep::remove);
            EXPECT_TRUE(outcome.error == *r.error) << outcome.error.message();
        } else {
            EXPECT_TRUE(outcome.done()) << outcome.error.message();
            // symlink_status looks at the link itself; following it would report on the target.
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder_ / r.name)));
        }
        for (const char* left : r.left)
            EXPECT_TRUE(fs::exists(fs::symlink_status(folder_ / left))) << left;
    }
}

} // namespace
