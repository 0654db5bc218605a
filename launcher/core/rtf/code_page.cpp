/*
 * Chooses a code page for a font's character set and decodes bytes in it to a QString. Symbol
 * fonts and Windows-1252 go straight through fromCp1252; other code pages use an iconv converter
 * that is opened on first use and kept in converters_ for later calls.
 */
#include "launcher/core/rtf/code_page.h"

#include "common/cp1252.h"

#include <bit>
#include <cerrno>
#include <iconv.h>
#include <string_view>

namespace launcher::core::rtf {

int codepageForCharset(int charset, int ansi) {
    switch (charset) {
    case 2:
        return kSymbolCodepage;
    case 77:
        // decode() opens this number under the name MACINTOSH, so the two must stay in step.
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return ansi;
    }
}

struct CodepageDecoders::Converter {
    // The initial value is iconv_open's own failure value, so a converter that never opened is not
    // closed.
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    ~Converter() {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

// Defined here because unique_ptr needs the complete Converter type to destroy it.
CodepageDecoders::CodepageDecoders() = default;
CodepageDecoders::~CodepageDecoders() = default;

QString CodepageDecoders::decode(const std::string& bytes, int codepage) {
    if (codepage == kSymbolCodepage) {
        // A symbol font's codes are its own; the one every list writes is its bullet.
        QString text = common::fromCp1252(bytes);
        text.replace(QChar(0xB7), QChar(0x2022));
        return text;
    }
    if (codepage == 1252 || codepage <= 0)
        return common::fromCp1252(bytes);
    auto& slot = converters_[codepage];
    // A failed open stays in the map too, so it is not tried again for each piece of text.
    if (!slot) {
        slot = std::make_unique<Converter>();
        std::string name = codepage == 10000 ? "MACINTOSH" : "CP" + std::to_string(codepage);
        // Naming the byte order keeps iconv from writing a byte order mark and lets the buffer be
        // read directly as UTF-16 units.
        slot->cd =
            iconv_open(std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE", name.c_str());
    }
    if (slot->cd == reinterpret_cast<iconv_t>(-1))
        return common::fromCp1252(bytes);

    // Clears any shift state left by the previous text.
    iconv(slot->cd, nullptr, nullptr, nullptr, nullptr);
    QString out;
    std::string in = bytes;
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char16_t buffer[256];
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        // E2BIG only means that the 256-unit buffer is full, and the next round goes on from
        // inPtr. 600 single-byte letters come out as 256, 256 and 88.
        size_t r = iconv(slot->cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(reinterpret_cast<const QChar*>(buffer),
                   static_cast<qsizetype>((sizeof buffer - outLeft) / sizeof(char16_t)));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or cut-off sequence: show one replacement and go on after it.
            out.append(QChar(QChar::ReplacementCharacter));
            ++inPtr;
            --inLeft;
            iconv(slot->cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace launcher::core::rtf
