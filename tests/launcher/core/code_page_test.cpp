/*
 * Checks how bytes from a rich text document become Unicode text, and how a font's charset number
 * selects the code page for it. CodepageDecoders takes the bytes and a code page;
 * codepageForCharset() takes a charset and the document's own code page to fall back on.
 */
#include "launcher/core/rtf/code_page.h"

#include <gtest/gtest.h>

using launcher::core::rtf::CodepageDecoders;
using launcher::core::rtf::codepageForCharset;

namespace {

struct DecodeCase {
    const char* name;
    int codepage;
    std::string bytes;
    const char16_t* text;
};

// In Shift-JIS, 82 starts a pair. With no second byte it becomes the replacement character; before
// a space, which cannot be a second byte, only the 82 is replaced and the space is kept.
const DecodeCase kCases[] = {
    {"windows-1252", 1252, "caf\xe9 \x80 \x93q\x94", u"caf\u00e9 \u20ac \u201cq\u201d"},
    {"cyrillic", 1251, "\xcf\xf0\xe8", u"\u041f\u0440\u0438"},
    {"greek", 1253, "\xe1\xe2", u"\u03b1\u03b2"},
    {"shift-jis pair", 932, "\x82\xa0", u"\u3042"},
    {"shift-jis lead byte cut off", 932, "a\x82", u"a\ufffd"},
    {"shift-jis invalid pair goes on after it", 932, "\x82\x20z", u"\ufffd z"},
    {"unknown code page reads as 1252", 98765, "\xe9", u"\u00e9"},
    {"symbol font bullet", launcher::core::rtf::kSymbolCodepage, "\xb7x", u"\u2022x"},
    {"empty", 1251, "", u""},
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

} // namespace

TEST_P(Decode, Bytes) {
    CodepageDecoders decoders;
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decoders.decode(c.bytes, c.codepage), QString::fromUtf16(c.text)) << c.name;
}

// The index serves as the name because GoogleTest allows no spaces or hyphens there.
INSTANTIATE_TEST_SUITE_P(Cases, Decode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(Codepage, CharsetsThatMeanTheDocumentsOwn) {
    // Charsets 0 and 1 return the document's code page, here 1250 and 1252; the others below
    // ignore it.
    EXPECT_EQ(codepageForCharset(0, 1250), 1250);
    EXPECT_EQ(codepageForCharset(1, 1252), 1252);
    EXPECT_EQ(codepageForCharset(204, 1252), 1251);
    EXPECT_EQ(codepageForCharset(128, 1252), 932);
    EXPECT_EQ(codepageForCharset(2, 1252), launcher::core::rtf::kSymbolCodepage);
}

TEST(Codepage, ADecoderServesManyCallsAndCodePages) {
    CodepageDecoders decoders;
    // The same object is used throughout: a lead byte left over from one call must not join the
    // bytes of the next, in this round or a later one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(decoders.decode("\x82", 932), QString(QChar(QChar::ReplacementCharacter)));
        EXPECT_EQ(decoders.decode("\x82\xa0", 932), QString::fromUtf16(u"\u3042"));
        EXPECT_EQ(decoders.decode("\xcf", 1251), QString::fromUtf16(u"\u041f"));
    }
}
