/*
 * Resolves a data name on the medium, checks the entry's kind and size, then reads it whole. Every
 * failure caught here comes back inside the CdFile, with path already set for use in messages.
 */
#include "launcher/core/cd_file.h"

#include <algorithm>

namespace launcher::core {

CdFile readCdFile(const common::medium::Medium& medium, std::string_view dataName, std::uintmax_t limit) {
    namespace medium_ns = common::medium;
    CdFile file;
    // Moves `file` out, so each call must be returned at once. Without a reason given, describe()
    // supplies one.
    auto fail = [&](common::ReadFailure failure, std::string why = {}) {
        file.failure = failure;
        file.why = why.empty() ? common::describe(common::FileBytes{{}, failure, 0}, limit) : std::move(why);
        return std::move(file);
    };
    const std::optional<std::string> path = medium.resolve(dataName);
    if (!path) {
        // An unresolved name has no medium path, so the written one is kept with forward slashes.
        std::string written(dataName);
        std::replace(written.begin(), written.end(), '\\', '/');
        file.path = std::move(written);
        return fail(common::ReadFailure::missing);
    }
    file.path = *path;
    const std::optional<medium_ns::Entry> entry = medium.entry(*path);
    if (!entry)
        return fail(common::ReadFailure::missing);
    if (entry->kind != medium_ns::EntryKind::file)
        return fail(common::ReadFailure::notRegular);
    if (entry->size > limit)
        return fail(common::ReadFailure::tooLarge);
    try {
        // A throw leaves bytes empty.
        file.bytes = medium_ns::readWholeFile(medium, *path, limit);
    } catch (const medium_ns::MediumError& e) {
        return fail(common::ReadFailure::unreadable, e.what());
    }
    return file;
}

} // namespace launcher::core
