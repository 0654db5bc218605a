#pragma once

#include "common/files.h"
#include "common/medium/medium.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace launcher::core {

// A file of the CD read whole through the medium, with the failures of a file read on disk
// (common::ReadFailure), so the messages built on them stay as they were.
struct CdFile {
    std::string path; // its medium path; the data name as written when it does not resolve
    std::string bytes;
    common::ReadFailure failure = common::ReadFailure::none;
    std::string why; // a short phrase for the failure: describe()'s, or the medium's own line
    explicit operator bool() const { return failure == common::ReadFailure::none; }
};

// Missing: the name does not resolve; notRegular: a folder; tooLarge: over `limit` bytes
// (nothing read); unreadable: the medium failed while reading.
CdFile readCdFile(const common::medium::Medium& medium, std::string_view dataName,
                  std::uintmax_t limit = common::kNoSizeLimit);

} // namespace launcher::core
