/*
 * Wraps QString::indexOf, turning its -1 into an empty optional.
 */
#include "launcher/core/documents/find.h"

namespace launcher::core::documents {

std::optional<qsizetype> findForward(const QString& text, const QString& needle, qsizetype from) {
    // indexOf would match an empty needle and count a negative start from the end.
    if (needle.isEmpty() || from < 0 || from > text.size())
        return std::nullopt;
    qsizetype at = text.indexOf(needle, from, Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    return at;
}

} // namespace launcher::core::documents
