/*
 * Reads the directory of a PACK archive without touching the data of its entries. pakHoldsAny
 * takes the file's size, has parsePakHeader check where the directory lies, reads that block, and
 * offers the names from parsePakDirectory to the caller's test. Both parsers check offsets and
 * lengths against the file size, so damaged values are dropped before use.
 */
#include "launcher/core/quake/pak_directory.h"

#include "common/file_status.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace launcher::core::quake {
namespace {

constexpr std::uint64_t kHeaderLength = 12;
constexpr std::uint64_t kEntryLength = 64;
// An entry is the name, then a 4-byte offset and a 4-byte size: 56 + 4 + 4 = 64.
constexpr std::uint64_t kNameLength = 56;

// A little-endian int32 at `at`; negative values are no sizes or offsets.
std::optional<std::uint64_t> unsigned32(std::string_view bytes, size_t at) {
    // Reads four bytes unchecked: the caller makes sure that at + 4 lies within `bytes`.
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    if (value > 0x7fffffffu)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<PakDirectoryPlace> parsePakHeader(std::string_view header, std::uint64_t fileSize) {
    if (header.size() < kHeaderLength || header.substr(0, 4) != "PACK")
        return std::nullopt;
    auto offset = unsigned32(header, 4), length = unsigned32(header, 8);
    // The offset is compared with the file size before the subtraction, which would otherwise
    // wrap. In a file of 140 bytes, offset 12 and length 128 just fit, as 140 - 12 = 128.
    if (!offset || !length || *length % kEntryLength != 0 || *length > kMaxPakDirectoryLength ||
        *offset < kHeaderLength || *offset > fileSize || *length > fileSize - *offset)
        return std::nullopt;
    return PakDirectoryPlace{*offset, *length};
}

std::vector<std::string_view> parsePakDirectory(std::string_view directory, std::uint64_t fileSize) {
    std::vector<std::string_view> names;
    // `at` advances only past a whole entry, so the subtraction cannot wrap; a partial entry at
    // the end is ignored.
    for (size_t at = 0; directory.size() - at >= kEntryLength; at += kEntryLength) {
        std::string_view name = directory.substr(at, kNameLength);
        name = name.substr(0, name.find('\0'));
        auto offset = unsigned32(directory, at + kNameLength),
             size = unsigned32(directory, at + kNameLength + 4);
        if (name.empty() || !offset || !size || *offset > fileSize || *size > fileSize - *offset)
            continue;
        names.push_back(name);
    }
    return names;
}

bool pakHoldsAny(const std::filesystem::path& pak, const std::function<bool(std::string_view)>& wanted) {
    // Only a regular file: a pipe or a device named like a pak is never read.
    const std::optional<std::uintmax_t> size = common::regularFileSize(pak);
    if (!size)
        return false;
    std::ifstream in(pak, std::ios::binary);
    std::string header(kHeaderLength, '\0');
    if (!in.read(header.data(), std::streamsize(header.size())))
        return false;
    std::optional<PakDirectoryPlace> place = parsePakHeader(header, std::uint64_t(*size));
    if (!place)
        return false;
    // parsePakHeader has capped the length, so a damaged header cannot ask for a huge allocation.
    std::string directory(place->length, '\0');
    if (!in.seekg(std::streamoff(place->offset)) ||
        !in.read(directory.data(), std::streamsize(directory.size())))
        return false;
    // The names are views into `directory`, which must stay alive and unchanged while they are
    // tested.
    const std::vector<std::string_view> names = parsePakDirectory(directory, std::uint64_t(*size));
    return std::any_of(names.begin(), names.end(), wanted);
}

} // namespace launcher::core::quake
