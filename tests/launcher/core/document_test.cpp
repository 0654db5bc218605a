/*
 * Checks how a document's bytes are read from a medium and turned into Qt text. loadDocument
 * chooses between rich and plain text by the content itself and fills a QTextDocument, replacing
 * what it held. readDataFile supplies raw bytes, or an error whose wording is fixed here.
 */
#include "launcher/core/documents/document.h"

#include "fixtures.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace launcher::core;

TEST(Document, PlainTextLineEndsAndCp1252) {
    // The carriage return and line feed together count as one line end, not two. Byte 0x80 is the
    // euro sign in code page 1252, hence U+20AC.
    EXPECT_EQ(documents::plainDocumentText("a\r\nb\rc\nd\x80"), QString::fromUtf16(u"a\nb\nc\nd\u20ac"));
}

TEST(Document, RichTextLoadsFormatted) {
    QTextDocument doc;
    EXPECT_EQ(documents::loadDocument("{\\rtf1 {\\b Bold} text\\par next}", doc),
              documents::DocumentKind::Rich);
    // The \par ends the first paragraph, so "next" falls into a second block.
    EXPECT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.firstBlock().text(), "Bold text");
    // A fragment is a run of one format, so the first one covers only "Bold".
    EXPECT_EQ(doc.firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(Document, AnythingElseLoadsAsPlainText) {
    QTextDocument doc;
    // An opening brace and a control word are not enough to make rich text; the control word then
    // stays visible as text.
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
    // The bold of the first load must not carry over to the text of the second.
    EXPECT_FALSE(doc.firstBlock().begin().fragment().charFormat().hasProperty(QTextFormat::FontWeight));
}

// The same answers from a folder and from a medium with no path on disk; a damaged file is
// an error that says why.
TEST(Document, ReadDataFile) {
    launcher::core::testing::TempDir dir;
    // The length is given because a string built from the literal alone would stop at the NUL.
    launcher::core::testing::writeFile(dir.path() / "File.txt", std::string("a\0b", 3));
    launcher::core::testing::writeFile(dir.path() / "folder" / "inside.txt", "x");
    for (auto kind :
         {launcher::core::testing::MediumKind::folder, launcher::core::testing::MediumKind::memory}) {
        const auto medium = launcher::core::testing::mediumOf(dir.path(), kind);
        SCOPED_TRACE(medium->origin().string());
        // The file is stored as File.txt: names are found whatever their case, on both kinds of
        // medium.
        EXPECT_EQ(documents::readDataFile(*medium, "FILE.TXT"), std::string("a\0b", 3));
        struct Case {
            const char *name, *error;
        };
        // The limit of 2 is one byte below the file's 3. Errors quote the name as it was asked
        // for, not as it is stored, and a folder fails like a missing file.
        for (const auto& c : {Case{"text\\missing.txt", "Cannot open file text\\missing.txt"},
                              Case{"folder", "Cannot open file folder"},
                              Case{"file.txt", "Cannot read file file.txt (larger than 2 bytes)"}}) {
            try {
                documents::readDataFile(*medium, c.name, 2);
                ADD_FAILURE() << c.name;
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
        }
    }
    auto damaged = launcher::core::testing::memoryMediumOf(dir.path());
    damaged->damaged.insert("File.txt");
    try {
        documents::readDataFile(*damaged, "file.txt");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // Finding the text at position 0 means the message starts with it; the medium's own reason
        // follows the bracket.
        EXPECT_EQ(std::string(e.what()).rfind("Cannot read file file.txt (", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
    }
}
