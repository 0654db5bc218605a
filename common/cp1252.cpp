/*
 * Converts between Windows-1252 bytes and Unicode with one table for the range 0x80 to 0x9F; codes
 * outside that range map to themselves. Decoding looks the byte up directly, while encoding
 * searches the table for the character. The terminal form splits its input into plain runs, which
 * go through the ordinary decoder, and single bytes written as hex.
 */
#include "common/cp1252.h"

#include <array>

namespace common {
namespace {

// 0x80..0x9F differ from Latin-1; 0 marks the five codes Windows leaves undefined,
// which are shown as their C1 control point like Windows' own MultiByteToWideChar does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t decodeByte(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F && kHighControls[c - 0x80] != 0)
        return kHighControls[c - 0x80];
    return c;
}

} // namespace

QString fromCp1252(std::string_view bytes) {
    QString out;
    out.resize(static_cast<qsizetype>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        out[static_cast<qsizetype>(i)] = QChar(decodeByte(static_cast<unsigned char>(bytes[i])));
    return out;
}

std::string cp1252ForTerminal(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    std::size_t plainFrom = 0;
    // The loop runs one step past the end so that the last plain run is written by the same code.
    // For the bytes a, 0x1b, b it writes "a" and \x1b at index 1, then "b" at index 3.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        const auto byte = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
        if (i < bytes.size() && byte >= 0x20 && byte != 0x7f && cp1252Character(byte))
            continue;
        shown += fromCp1252(bytes.substr(plainFrom, i - plainFrom)).toStdString();
        if (i < bytes.size()) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xf];
        }
        plainFrom = i + 1;
    }
    return shown;
}

std::string toCp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        // An undefined byte survives the round trip: U+0081 meets the zero in slot 1 and becomes
        // 0x81 again. A character outside the BMP arrives as two surrogates and so gives two
        // question marks.
        for (size_t i = 0; i < kHighControls.size(); ++i)
            if (kHighControls[i] == u || (kHighControls[i] == 0 && u == 0x80 + i))
                mapped = static_cast<char>(0x80 + i);
        out.push_back(mapped);
    }
    return out;
}

std::optional<char16_t> cp1252Character(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] == 0)
        return std::nullopt;
    return decodeByte(byte);
}

std::optional<unsigned char> cp1252Byte(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<unsigned char>(character);
    // Zero slots are skipped here, so U+0081 gives nothing, unlike in toCp1252.
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == character)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

} // namespace common
