/*
 * Checks which file common::findProgramOnPath picks for a name and a PATH-like string. The fixture
 * builds folders that hold different kinds of "tool" and makes their parent the current folder, so
 * that relative and empty entries would find a real program if they were followed. In the table of
 * cases an empty expected path means that nothing is found.
 */
#include "common/program_path.h"

#include "tests/common/core/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class ProgramPath : public ScratchFolder {
  protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        for (const char* folder : {"plain", "first", "second", "rel", "holder", "linked"})
            fs::create_directory(folder_ / folder);
        program("first/tool");
        program("second/tool");
        program("rel/tool");
        program("tool");                    // in the current folder
        write("plain/tool", "#!/bin/sh\n"); // not executable
        fs::create_directory(folder_ / "holder" / "tool");
        // Folders carry execute bits too, so a test of those bits alone would take this one for a
        // program.
        fs::permissions(folder_ / "holder" / "tool", fs::perms::all);
        // The path expected for this one is that of the link, not of its target in "second".
        fs::create_symlink(folder_ / "second" / "tool", folder_ / "linked" / "tool");
        // The current folder belongs to the whole process. It is saved before the change, and
        // TearDown returns to it before the base class cleans up.
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        ScratchFolder::TearDown();
    }
    void program(const std::string& name) {
        write(name, "#!/bin/sh\n");
        // Replaces the whole mode, giving 0711: execute for everyone, read and write for the
        // owner.
        fs::permissions(folder_ / name,
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    std::string in(const char* folder) const { return (folder_ / folder).string(); }
    fs::path previous_;
};

TEST_F(ProgramPath, FindsTheFirstExecutableFileInAbsolutePathEntries) {
    struct Case {
        std::string path;
        fs::path found;
    };
    const Case cases[] = {
        {in("first") + ":" + in("second"), folder_ / "first/tool"},
        {in("second") + ":" + in("first"), folder_ / "second/tool"},
        // Not executable, a folder: passed over.
        {in("plain") + ":" + in("holder") + ":" + in("second"), folder_ / "second/tool"},
        {in("plain") + ":" + in("holder"), {}},
        {in("linked"), folder_ / "linked/tool"},
        // Relative and empty entries (the current folder holds a tool too) are passed over.
        {"rel:" + in("first"), folder_ / "first/tool"},
        {"rel", {}},
        {".:" + in("second"), folder_ / "second/tool"},
        {"missing:" + in("first"), folder_ / "first/tool"},
        {":" + in("first"), folder_ / "first/tool"},
        {in("plain") + "::" + in("first"), folder_ / "first/tool"},
        {in("plain") + ":", {}},
        {"", {}},
        {":::", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("PATH=" + c.path);
        EXPECT_EQ(common::findProgramOnPath("tool", c.path), c.found);
    }
}

TEST_F(ProgramPath, FindsNothingByANameNoFolderHolds) {
    // The trailing ':' adds an empty entry, so the name is missing both from a listed folder and
    // from the current one.
    EXPECT_EQ(common::findProgramOnPath("other", in("first") + ":"), fs::path());
}

} // namespace
