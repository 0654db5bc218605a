/*
 * Collects name and relocation facts from a directory record by walking its system use entries,
 * each a two-letter signature, a length byte and data. An area may point to one more area, which
 * is fetched through the caller's callback once the current one has been walked; the name and
 * flags gathered so far carry over. A malformed entry ends its area quietly, while what the
 * callback throws passes through.
 */
#include "common/medium/rock_ridge.h"

#include <cstring>

namespace common::medium {
namespace {

// Continuations can point back at each other; without this limit such a chain would never end.
constexpr int kMaxContinuations = 16;
constexpr std::size_t kMaxNameBytes = 1024;

// Reads the little-endian copy of a number that the entries store in both byte orders, which is
// why the CE fields lie 8 bytes apart.
std::uint32_t le32(const std::byte* p) {
    return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8 |
           std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[3]) << 24;
}

bool signature(const std::byte* p, const char* sig) {
    return std::memcmp(p, sig, 2) == 0;
}

} // namespace

RockRidgeRecord readRockRidge(std::span<const std::byte> systemUse, const ContinuationReader& continuation) {
    RockRidgeRecord record;
    std::string name;
    bool naming = false;
    bool nameDone = false;
    std::vector<std::byte> area(systemUse.begin(), systemUse.end());
    for (int continuations = 0;;) {
        // Reset for each area, so a pointer already followed is not followed again. If an area has
        // several CE entries, the last one counts.
        std::optional<std::uint32_t> next[3];
        for (std::size_t at = 0; at + 4 <= area.size();) {
            const std::byte* entry = area.data() + at;
            const std::size_t length = std::to_integer<std::size_t>(entry[2]);
            // A length below 4 cannot cover the entry's own head, and 0 would keep `at` in place
            // forever.
            if (length < 4 || at + length > area.size())
                break;
            // Ends this area only; a CE entry met before it is still followed.
            if (signature(entry, "ST"))
                break;
            if (signature(entry, "NM") && length >= 5 && !nameDone) {
                const unsigned flags = std::to_integer<unsigned>(entry[4]);
                // Bits 0x02 and 0x04 stand for "." and "..", which carry no name. Bit 0x01 says
                // the name goes on in the next NM entry: "read" with 1 and then "me" with 0 give
                // "readme", and later NM entries are ignored. A part that would pass the limit is
                // left out whole.
                if ((flags & 0x06) == 0 && name.size() + (length - 5) <= kMaxNameBytes) {
                    name.append(reinterpret_cast<const char*>(entry + 5), length - 5);
                    naming = true;
                    nameDone = (flags & 0x01) == 0;
                }
            } else if (signature(entry, "CE") && length >= 28) {
                next[0] = le32(entry + 4);
                next[1] = le32(entry + 12);
                next[2] = le32(entry + 20);
            } else if (signature(entry, "CL") && length >= 12) {
                record.childAt = le32(entry + 4);
            } else if (signature(entry, "RE")) {
                record.relocated = true;
            }
            at += length;
        }
        if (!next[0] || ++continuations > kMaxContinuations)
            break;
        area = continuation(*next[0], *next[1], *next[2]);
    }
    // An empty name counts as none, so `name` stays unset.
    if (naming && !name.empty())
        record.name = std::move(name);
    return record;
}

// The entry must be the very first, with its two check bytes in place. `skip` is left untouched
// when the answer is false.
bool findSuspStart(std::span<const std::byte> rootSystemUse, std::size_t& skip) {
    if (rootSystemUse.size() < 7 || !signature(rootSystemUse.data(), "SP") ||
        std::to_integer<unsigned>(rootSystemUse[4]) != 0xBE ||
        std::to_integer<unsigned>(rootSystemUse[5]) != 0xEF)
        return false;
    skip = std::to_integer<std::size_t>(rootSystemUse[6]);
    return true;
}

} // namespace common::medium
