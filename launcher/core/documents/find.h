#pragma once

#include <QString>

#include <optional>

namespace launcher::core::documents {

// The viewer's find step: the first occurrence of `needle` in `text` at or after `from`
// (the end of the selection), matched exactly, case included; no wrap to the top. Empty
// when there is none or the needle is empty. Texts of any length are searched.
std::optional<qsizetype> findForward(const QString& text, const QString& needle, qsizetype from);

} // namespace launcher::core::documents
