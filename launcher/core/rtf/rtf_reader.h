#pragma once

#include "launcher/core/rtf/rtf_document.h"

#include <cstddef>
#include <string_view>

// A reader for the rich text the CD's help is written in: the text, its paragraphs and
// the character formats a reader needs to show it. Everything a document says that this
// reader does not know is skipped, never guessed at; no input makes it fail once the
// file has announced itself as rich text.
namespace launcher::core::rtf {

// Groups nest this deep at most in what word processors write (a table in a field in a list is a
// few dozen). A group opened deeper is read with the state of the group at this depth: its changes
// last until that group closes, and a document's nesting costs no more memory than this.
inline constexpr std::size_t kDeepestSavedGroup = 256;

// True when the bytes announce rich text ("{\rtf" at the start).
bool isRtf(std::string_view bytes);

// Reads rich text. Unknown control words are ignored, unknown and starred destinations
// skipped, braces that do not balance tolerated, and a file cut short keeps what it had.
Document parse(std::string_view bytes);

} // namespace launcher::core::rtf
