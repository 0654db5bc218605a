#pragma once

#include "common/medium/medium.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class QTextDocument;

namespace launcher::core::documents {

enum class DocumentKind { Rich, Plain };

// A plain text file as the viewer shows it: Windows-1252, any line end.
QString plainDocumentText(std::string_view bytes);

// Fills `out` with a file's content: rich text formatted, anything else as plain text in
// the document's default font.
DocumentKind loadDocument(std::string_view bytes, QTextDocument& out);

// Help pages may hold pictures; a text over this size is no document of the CD.
inline constexpr std::uintmax_t kDocumentLimit = 16 * 1024 * 1024;

// The whole of a file of the medium; throws std::runtime_error("Cannot open file " +
// dataName) when it is missing or no file, and "Cannot read file " + dataName + why when it
// is over `limit` or the medium fails to read it.
std::string readDataFile(const common::medium::Medium& medium, std::string_view dataName,
                         std::uintmax_t limit = kDocumentLimit);

} // namespace launcher::core::documents
