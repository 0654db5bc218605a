/*
 * Wraps 2048-byte blocks in raw Mode 1 sectors and formats frame counts as cue times.
 * appendMode1Sectors fills each sector from front to back, and the order matters: the EDC covers
 * bytes 0 to 2063, the P parity also covers the EDC, and the Q parity also covers P. The checksum
 * and parity code share lookup tables that are built once, on first use.
 */
#include "tools/makecd/raw_sectors.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace makecd {
namespace {

struct Tables {
    std::array<std::uint8_t, 256> eccForward{}; // multiplication by 2 in GF(2^8)
    std::array<std::uint8_t, 256> eccBackward{};
    std::array<std::uint32_t, 256> edc{};
    Tables() {
        for (std::uint32_t i = 0; i < 256; ++i) {
            // A bit shifted out of the byte is folded back by 0x11D: 0x80 becomes 0x100, then
            // 0x1D.
            const std::uint32_t doubled = (i << 1) ^ ((i & 0x80) ? 0x11D : 0);
            eccForward[i] = static_cast<std::uint8_t>(doubled);
            // Inverts x ^ 2x, which eccBlock needs to solve for its first parity byte.
            eccBackward[i ^ doubled] = static_cast<std::uint8_t>(i);
            std::uint32_t crc = i;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ ((crc & 1) ? 0xD8018001u : 0); // 0x8001801B reflected
            edc[i] = crc;
        }
    }
};

const Tables& tables() {
    static const Tables all;
    return all;
}

std::uint32_t edc(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < count; ++i)
        crc = (crc >> 8) ^ tables().edc[(crc ^ bytes[i]) & 0xFF];
    return crc;
}

// One of the two Reed-Solomon product codes over the header and the data (from byte 12):
// P over 86 columns of 24 bytes, Q over 52 diagonals of 43.
void eccBlock(const std::uint8_t* source, int majorCount, int minorCount, int majorStep, int minorStep,
              std::uint8_t* parity) {
    const Tables& t = tables();
    const int size = majorCount * minorCount;
    for (int major = 0; major < majorCount; ++major) {
        // Even and odd bytes belong to separate codes, as both minor steps are even. Major 3
        // starts at byte 3 for P (step 2) and at byte 87 for Q (step 86).
        int index = (major >> 1) * majorStep + (major & 1);
        std::uint8_t a = 0, b = 0;
        for (int minor = 0; minor < minorCount; ++minor) {
            const std::uint8_t byte = source[index];
            index += minorStep;
            // Q diagonals run off the end and go on from the start: 2200 + 88 = 2288 becomes 52.
            if (index >= size)
                index -= size;
            a ^= byte;
            b ^= byte;
            a = t.eccForward[a];
        }
        // Here b is the plain XOR of the bytes read. The two parity bytes XOR to b, so the whole
        // code word XORs to zero.
        a = t.eccBackward[t.eccForward[a] ^ b];
        parity[major] = a;
        parity[major + majorCount] = a ^ b;
    }
}

// Packs two decimal digits into one byte, so 59 becomes 0x59; the value must stay below 100.
std::uint8_t bcd(std::uint32_t value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

} // namespace

void appendMode1Sectors(std::string& out, std::string_view data, std::uint32_t firstLba) {
    // Checked before anything is appended, so a failure leaves `out` unchanged.
    if (data.size() % kDataSectorBytes != 0)
        throw std::runtime_error("data of " + std::to_string(data.size()) + " bytes is not whole sectors");
    for (std::size_t offset = 0; offset < data.size(); offset += kDataSectorBytes) {
        // Starting from zeros supplies the outer sync bytes and the eight bytes between EDC and P.
        std::array<std::uint8_t, kRawSectorBytes> s{};
        for (int i = 1; i <= 10; ++i)
            s[i] = 0xFF;
        // LBA 16 gives 166 frames, written as 00:02:16.
        const std::uint32_t address =
            firstLba + static_cast<std::uint32_t>(offset / kDataSectorBytes) + kLeadInFrames;
        s[12] = bcd(address / (60 * kFramesPerSecond));
        s[13] = bcd(address / kFramesPerSecond % 60);
        s[14] = bcd(address % kFramesPerSecond);
        s[15] = 1;
        std::copy_n(data.data() + offset, kDataSectorBytes, reinterpret_cast<char*>(s.data()) + 16);
        const std::uint32_t check = edc(s.data(), 2064);
        for (int i = 0; i < 4; ++i)
            s[2064 + i] = static_cast<std::uint8_t>(check >> (8 * i));
        eccBlock(s.data() + 12, 86, 24, 2, 86, s.data() + 2076);
        eccBlock(s.data() + 12, 52, 43, 86, 88, s.data() + 2248);
        out.append(reinterpret_cast<const char*>(s.data()), s.size());
    }
}

// 4500 frames give "01:00:00".
std::string cueTime(std::uint32_t frames) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", frames / (60 * kFramesPerSecond),
                  frames / kFramesPerSecond % 60, frames % kFramesPerSecond);
    return text;
}

} // namespace makecd
