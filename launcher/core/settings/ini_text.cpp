/*
 * Converts names and values between the store's Windows-1252 bytes and the form they take on a
 * line of the file. escape() yields UTF-8, with "\xHH" for bytes that would upset the line;
 * unescape() reverses this and calls on decodeUtf8() only when the file is UTF-8. Odd input is no
 * error there: an escape or a sequence that does not decode stays as the bytes it was. The
 * functions share no state.
 */
#include "launcher/core/settings/ini_text.h"

#include "common/cp1252.h"

#include <algorithm>
#include <optional>

namespace launcher::core::settings::ini {
namespace {

void appendHex(std::string& out, unsigned char c) {
    static const char* hex = "0123456789ABCDEF";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
}

// Three bytes at most are enough here, as no Windows-1252 character lies above U+2122. U+00E9
// becomes C3 A9, and U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

struct Decoded {
    char32_t character;
    size_t length;
};

// One UTF-8 sequence at the start of `text`, in its shortest form; nothing when broken.
std::optional<Decoded> decodeUtf8(std::string_view text) {
    // The first byte is read without a check of the size, so `text` must not be empty.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead >= 0xF8 || text.size() < length)
        return std::nullopt;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes.
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length: the smallest character that needs so many bytes. C0 AF decodes to 0x2F,
    // which is below 0x80, and is refused.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return Decoded{c, length};
}

} // namespace

std::string escape(std::string_view text, std::string_view special) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        bool edgeBlank = (c == ' ' || c == '\t') && (i == 0 || i + 1 == text.size());
        // A text that itself reads "\x41" must come back as those four characters and not as "A",
        // so its backslash is written "\x5C".
        if (c == '\\' || c < 0x20 || c == 0x7F || edgeBlank ||
            special.find(char(c)) != std::string_view::npos) {
            appendHex(out, c);
        } else if (c < 0x80) {
            out += char(c);
        } else if (auto character = common::cp1252Character(c)) {
            appendUtf8(out, *character);
        } else {
            appendHex(out, c);
        }
    }
    return out;
}

std::string unescape(std::string_view text, TextEncoding encoding) {
    // Most values are plain ASCII paths: they are taken whole up to the first byte that needs a look.
    const size_t plain = size_t(std::find_if(text.begin(), text.end(),
                                             [&](char c) {
                                                 return c == '\\' || (encoding == TextEncoding::utf8 &&
                                                                      static_cast<unsigned char>(c) >= 0x80);
                                             }) -
                                text.begin());
    std::string out(text.substr(0, plain));
    for (size_t i = plain; i < text.size(); ++i) {
        // An escape that is cut short or has a non-hex digit falls through and is kept as written.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            int hi = hexDigit(text[i + 2]), lo = hexDigit(text[i + 3]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 3;
                continue;
            }
        }
        if (encoding == TextEncoding::utf8 && static_cast<unsigned char>(text[i]) >= 0x80) {
            if (auto decoded = decodeUtf8(text.substr(i))) {
                if (auto byte = common::cp1252Byte(decoded->character))
                    out += char(*byte);
                else
                    out += text.substr(i, decoded->length);
                // One less than the length, since the loop's own step adds the last byte.
                i += decoded->length - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace launcher::core::settings::ini
