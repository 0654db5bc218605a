#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

class QTextDocument;

namespace launcher::core {

enum class DocumentKind { Rich, Plain };

// A plain text file as the viewer shows it: Windows-1252, any line end.
QString plainDocumentText(std::string_view bytes);

// Fills `out` with a file's content: rich text formatted, anything else as plain text in
// the document's default font.
DocumentKind loadDocument(std::string_view bytes, QTextDocument& out);

// The whole of a file; throws std::runtime_error("Cannot open file " + dataName) when it
// cannot be read.
std::string readDataFile(const std::filesystem::path& file, std::string_view dataName);

} // namespace launcher::core
