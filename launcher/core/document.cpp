/*
 * Loads a document from disk and fills a QTextDocument with it, choosing rich or plain by the
 * bytes themselves and not by a file name.
 */
#include "launcher/core/document.h"

#include "common/cp1252.h"
#include "launcher/core/rtf.h"

#include <QTextDocument>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace launcher::core {

QString plainDocumentText(std::string_view bytes) {
    QString text = common::fromCp1252(bytes);
    // Pairs go first; otherwise the next replacement would turn each CRLF into two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

DocumentKind loadDocument(std::string_view bytes, QTextDocument& out) {
    if (rtf::isRtf(bytes)) {
        rtf::render(rtf::parse(bytes), out);
        return DocumentKind::Rich;
    }
    out.setPlainText(plainDocumentText(bytes));
    return DocumentKind::Plain;
}

std::string readDataFile(const std::filesystem::path& file, std::string_view dataName) {
    std::error_code ec;
    std::ifstream in;
    // A folder or missing file leaves the stream closed, which the check below reports.
    if (std::filesystem::is_regular_file(file, ec))
        in.open(file, std::ios::binary);
    std::ostringstream content;
    if (in.is_open())
        content << in.rdbuf();
    // Only the input stream is tested: inserting an empty file sets failbit on `content`, yet must
    // return an empty string.
    if (!in.is_open() || in.bad())
        throw std::runtime_error("Cannot open file " + std::string(dataName));
    return std::move(content).str();
}

} // namespace launcher::core
