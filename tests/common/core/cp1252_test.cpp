/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions, first with
 * picked bytes and their code points, then with all 256 byte values sent there and back.
 */
#include "common/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, DecodesTheWindowsRangeAndLatin1) {
    struct Case {
        std::string bytes;
        QString text;
    } cases[] = {
        {"plain", "plain"},
        {"\x80", QString(QChar(0x20AC))},
        {"\x96", QString(QChar(0x2013))},
        {"\x99", QString(QChar(0x2122))},
        {"caf\xE9", QString::fromUtf8("caf\xC3\xA9")},
        {"\x81\x8D\x8F\x90\x9D", QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")},
        {std::string("a\0b", 3), QString::fromUtf16(u"a\u0000b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::fromCp1252(c.bytes), c.text) << c.bytes;
}

TEST(Cp1252, EveryByteRoundTrips) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(common::toCp1252(common::fromCp1252(all)), all);
    // A character that the code page lacks becomes a question mark instead of failing the
    // conversion.
    EXPECT_EQ(common::toCp1252(QString::fromUtf16(u"\u4E2D")), "?");
}

} // namespace
