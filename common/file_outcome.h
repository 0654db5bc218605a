#pragma once

#include <system_error>

namespace common {

// The steps the file actions of common/ can fail at; each caller words its own message.
enum class FileStep {
    none,              // all was done
    openSource,        // the file to read could not be looked at or opened
    notRegular,        // the file to read is a folder, pipe, device or socket (no error number)
    createTemporary,   // the temporary file beside the target
    createDestination, // the file to write
    read,
    write,
    copy,  // the kernel's copy between the two files
    flush, // to the disk
    close, // the written file (its last write may fail only here)
    rename,
    remove,
    open, // the file or folder to lock
    lock,
    stopped, // the caller asked to stop (no error number)
};

// How every file action of common/ reports (atomic replace, copy, removal, lock): the step
// that failed, or FileStep::none, and the system's error there (an errno in the system
// category; empty for a step that has none). Questions about a file (is it a folder, how
// much room is left) answer bool or std::optional instead: a failure to find out is a no.
struct FileOutcome {
    FileStep failed = FileStep::none;
    std::error_code error;

    bool done() const { return failed == FileStep::none; }
    static FileOutcome failure(FileStep step, int errorNumber) {
        return {step, errorNumber ? std::error_code(errorNumber, std::system_category()) : std::error_code()};
    }
};

} // namespace common
