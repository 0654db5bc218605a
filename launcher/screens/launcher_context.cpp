/*
 * Hands document requests to the connected opener and fetches pictures by name, making a failed
 * read an exception.
 */
#include "launcher/screens/launcher_context.h"

#include "launcher/screens/picture_source.h"

#include <stdexcept>

namespace launcher::screens {

void LauncherContext::openDocument(const std::string& dataName) const {
    if (openDocument_)
        openDocument_(dataName);
}

Picture LauncherContext::loadPicture(std::string_view dataName) const {
    std::optional<Picture> picture = pictures_ ? pictures_->take(dataName) : std::nullopt;
    // A null picture held by the source counts as an answer, so the CD is not read again.
    if (!picture)
        picture = Picture(readCdPicture(*medium, dataName));
    if (picture->isNull())
        throw std::runtime_error("Cannot open file " + std::string(dataName));
    return *picture;
}

} // namespace launcher::screens
