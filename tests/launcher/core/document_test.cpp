#include "launcher/core/documents/document.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace launcher::core;

TEST(Document, PlainTextLineEndsAndCp1252) {
    EXPECT_EQ(documents::plainDocumentText("a\r\nb\rc\nd\x80"), QString::fromUtf16(u"a\nb\nc\nd\u20ac"));
}

TEST(Document, RichTextLoadsFormatted) {
    QTextDocument doc;
    EXPECT_EQ(documents::loadDocument("{\\rtf1 {\\b Bold} text\\par next}", doc),
              documents::DocumentKind::Rich);
    EXPECT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.firstBlock().text(), "Bold text");
    EXPECT_EQ(doc.firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(Document, AnythingElseLoadsAsPlainText) {
    QTextDocument doc;
    EXPECT_EQ(documents::loadDocument("{\\b not rich}\r\nsecond", doc), documents::DocumentKind::Plain);
    EXPECT_EQ(doc.toPlainText(), "{\\b not rich}\nsecond");
    // Plain text takes no format of its own: the box's font shows.
    EXPECT_FALSE(doc.firstBlock().begin().fragment().charFormat().hasProperty(QTextFormat::FontFamilies));
}

TEST(Document, LoadingReplacesTheContent) {
    QTextDocument doc;
    documents::loadDocument("{\\rtf1 {\\b one}}", doc);
    documents::loadDocument("two", doc);
    EXPECT_EQ(doc.toPlainText(), "two");
    EXPECT_FALSE(doc.firstBlock().begin().fragment().charFormat().hasProperty(QTextFormat::FontWeight));
}

TEST(Document, ReadDataFile) {
    auto dir = std::filesystem::temp_directory_path() / "grimvale_document_test";
    std::filesystem::create_directories(dir / "folder");
    { std::ofstream(dir / "file.txt", std::ios::binary) << std::string("a\0b", 3); }
    EXPECT_EQ(documents::readDataFile(dir / "file.txt", "file.txt"), std::string("a\0b", 3));
    try {
        documents::readDataFile(dir / "missing.txt", "text\\missing.txt");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot open file text\\missing.txt");
    }
    EXPECT_THROW(documents::readDataFile(dir / "folder", "folder"), std::runtime_error);
    std::filesystem::remove_all(dir);
}
