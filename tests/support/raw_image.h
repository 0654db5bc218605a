#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

enum class RawKind { mode1_2352, mode2_2352, mode2_2336 };

// The 2048-byte sectors of an .iso written as a CD writes them raw: sync, header with the
// sector's address and mode byte (mode 1), or the form 1 subheader (mode 2); the error
// codes are left zero, as no reader here checks them.
inline std::string rawSectors(std::string_view iso, RawKind kind, std::uint32_t firstLba = 0) {
    const std::size_t stride = kind == RawKind::mode2_2336 ? 2336 : 2352;
    std::string out;
    out.reserve(iso.size() / 2048 * stride);
    auto bcd = [](unsigned v) { return static_cast<char>((v / 10) << 4 | (v % 10)); };
    for (std::size_t at = 0; at + 2048 <= iso.size(); at += 2048) {
        std::string sector(stride, '\0');
        std::size_t data = 8;
        const std::uint32_t address = firstLba + static_cast<std::uint32_t>(at / 2048) + 150;
        if (kind != RawKind::mode2_2336) {
            sector[0] = '\0';
            for (int i = 1; i < 11; ++i)
                sector[i] = '\xff';
            sector[12] = bcd(address / 75 / 60);
            sector[13] = bcd(address / 75 % 60);
            sector[14] = bcd(address % 75);
            sector[15] = kind == RawKind::mode1_2352 ? 1 : 2;
            data = kind == RawKind::mode1_2352 ? 16 : 24;
        }
        if (kind != RawKind::mode1_2352) {
            const std::size_t sub = kind == RawKind::mode2_2336 ? 0 : 16;
            sector[sub + 2] = sector[sub + 6] = 0x08; // submode: data, form 1
        }
        sector.replace(data, 2048, iso.substr(at, 2048));
        out += sector;
    }
    return out;
}

} // namespace testsupport
