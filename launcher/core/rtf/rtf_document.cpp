/*
 * Flattens a document to bare text: runs are joined with nothing between them, and paragraphs with
 * a newline between each two, so an empty paragraph shows as an empty line.
 */
#include "launcher/core/rtf/rtf_document.h"

#include <QStringList>

namespace launcher::core::rtf {

QString Paragraph::text() const {
    QString out;
    for (const Run& r : runs)
        out += r.text;
    return out;
}

QString Document::plainText() const {
    QStringList lines;
    for (const Paragraph& p : paragraphs)
        lines << p.text();
    return lines.join(u'\n');
}

} // namespace launcher::core::rtf
