#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace common::medium {

// What the Rock Ridge entries of one directory record say that matters for reading.
struct RockRidgeRecord {
    std::optional<std::string> name;      // NM: the POSIX name
    std::optional<std::uint32_t> childAt; // CL: a folder moved elsewhere to keep the tree shallow
    bool relocated = false;               // RE: the moved folder itself, listed at its real place
};

// A continuation area (CE): its block, offset and length. Returns its bytes; throws
// ImageFault when it lies outside the image.
using ContinuationReader =
    std::function<std::vector<std::byte>(std::uint32_t block, std::uint32_t offset, std::uint32_t length)>;

// Reads the SUSP entries of a record's system use area (after the skip the SP entry gives),
// following at most a few continuation areas.
RockRidgeRecord readRockRidge(std::span<const std::byte> systemUse, const ContinuationReader& continuation);

// True when a root "." record's system use area starts with the SP entry; `skip` is then
// the number of bytes to pass over in every record's area.
bool findSuspStart(std::span<const std::byte> rootSystemUse, std::size_t& skip);

} // namespace common::medium
