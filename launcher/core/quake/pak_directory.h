#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace launcher::core::quake {

// Where a PACK archive keeps its directory, as its 12-byte header says.
struct PakDirectoryPlace {
    std::uint64_t offset = 0;
    std::uint64_t length = 0; // a whole number of 64-byte entries
};

// The largest directory read: far more entries than any Quake pak holds.
inline constexpr std::uint64_t kMaxPakDirectoryLength = std::uint64_t(1) << 22; // 65536 entries

// The directory's place when `header` is a PACK header whose directory lies inside a file
// of `fileSize` bytes and is no larger than kMaxPakDirectoryLength; nothing otherwise.
std::optional<PakDirectoryPlace> parsePakHeader(std::string_view header, std::uint64_t fileSize);

// The names of the entries of a directory read from a file of `fileSize` bytes, in order,
// as views into `directory`. An entry whose data does not lie inside the file is left out;
// a name ends at its first NUL or after 56 bytes.
std::vector<std::string_view> parsePakDirectory(std::string_view directory, std::uint64_t fileSize);

// True when the pak file is a readable PACK archive with an entry whose name `wanted`
// accepts. Only the header and the directory are read.
bool pakHoldsAny(const std::filesystem::path& pak, const std::function<bool(std::string_view)>& wanted);

} // namespace launcher::core::quake
