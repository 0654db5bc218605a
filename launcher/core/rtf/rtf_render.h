#pragma once

#include "launcher/core/rtf/rtf_document.h"

class QTextDocument;

namespace launcher::core::rtf {

// Fills `out` (replacing its content) with the document's formatted text.
void render(const Document& doc, QTextDocument& out);

} // namespace launcher::core::rtf
