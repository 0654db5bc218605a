/*
 * Reads a document through the medium and renders its bytes as rich or plain text. Reading and
 * rendering are separate steps: readDataFile throws on failure, while loadDocument works on bytes
 * already in memory.
 */
#include "launcher/core/documents/document.h"

#include "common/cp1252.h"
#include "launcher/core/cd_file.h"
#include "launcher/core/rtf/rtf_reader.h"
#include "launcher/core/rtf/rtf_render.h"

#include <QTextDocument>

#include <stdexcept>

namespace launcher::core::documents {

QString plainDocumentText(std::string_view bytes) {
    QString text = common::fromCp1252(bytes);
    // CRLF must go before the lone CR, or each pair would become two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

DocumentKind loadDocument(std::string_view bytes, QTextDocument& out) {
    // The content alone decides; whatever isRtf turns down is shown as plain text.
    if (rtf::isRtf(bytes)) {
        rtf::render(rtf::parse(bytes), out);
        return DocumentKind::Rich;
    }
    out.setPlainText(plainDocumentText(bytes));
    return DocumentKind::Plain;
}

std::string readDataFile(const common::medium::Medium& medium, std::string_view dataName,
                         std::uintmax_t limit) {
    CdFile file = readCdFile(medium, dataName, limit);
    // Over the limit, or a damaged medium: the reason is worth telling.
    if (file.failure == common::ReadFailure::tooLarge || file.failure == common::ReadFailure::unreadable)
        throw std::runtime_error("Cannot read file " + std::string(dataName) + " (" + file.why + ")");
    // What is left is a missing file or a folder, reported alike without a reason.
    if (!file)
        throw std::runtime_error("Cannot open file " + std::string(dataName));
    return std::move(file.bytes);
}

} // namespace launcher::core::documents
