#include "launcher/app/cd_folder.h"

#include "common/cd_finder.h"
#include "launcher/core/settings/settings.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace launcher::app {
namespace {

constexpr std::string_view kSection = "Main";
constexpr std::string_view kCdFolder = "CdFolder"; // a folder or, since images are read, an image

fs::path rememberedCd(const fs::path& settingsFile) {
    try {
        return core::settings::SettingsStore::read(settingsFile).readString(kSection, kCdFolder);
    } catch (const core::settings::SettingsError&) {
        return {}; // an unreadable store is reported by the screens that need it
    }
}

fs::path absoluteOf(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal();
}

// A folder is judged as the finder judges one; anything else is opened as an image, which
// names what is wrong with it.
CdLookup openGiven(const fs::path& option) {
    std::error_code ec;
    const fs::file_status status = fs::status(option, ec);
    const bool folderMeant = fs::is_directory(status) || (status.type() == fs::file_type::not_found &&
                                                          !common::medium::looksLikeDiscImage(option));
    const std::string refused = "--cd " + option.string() + ": ";
    if (folderMeant) {
        const std::string why = common::whyNotDataFolder(option, common::kGrimvaleCd.pointedAt);
        if (!why.empty())
            return {nullptr, refused + why + " (it is not the Grimvale CD)"};
    }
    std::shared_ptr<const common::medium::Medium> medium;
    try {
        medium = common::medium::openMedium(absoluteOf(option));
    } catch (const common::medium::MediumError& e) {
        return {nullptr, "--cd " + std::string(e.what())}; // the error names the image
    }
    if (const std::string why = whyNotCd(*medium); !why.empty())
        return {nullptr, refused + why + " (it is not the Grimvale CD)"};
    return {medium, {}};
}

} // namespace

CdLookup findCd(const fs::path& option, const core::Places& places) {
    if (!option.empty())
        return openGiven(option);
    std::error_code ec;
    common::CdSearch search{
        fs::current_path(ec), {}, rememberedCd(places.settingsFile), places.mediaRoots, places.downloads};
    const fs::path found = common::findCd(search, common::kGrimvaleCd);
    if (found.empty())
        return {};
    return {openChosenCd(found), {}};
}

bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

std::string whyNotCd(const common::medium::Medium& medium) {
    for (std::string_view name : common::kGrimvaleCd.pointedAt) {
        const std::optional<std::string> path = medium.resolve(name);
        const std::optional<common::medium::Entry> entry = path ? medium.entry(*path) : std::nullopt;
        if (!entry || entry->kind != common::medium::EntryKind::file)
            return "no " + std::string(name) + " in it";
    }
    return {};
}

std::shared_ptr<const common::medium::Medium> openChosenCd(const fs::path& place) {
    try {
        std::shared_ptr<const common::medium::Medium> medium = common::medium::openMedium(absoluteOf(place));
        return whyNotCd(*medium).empty() ? medium : nullptr;
    } catch (const common::medium::MediumError&) {
        return nullptr;
    }
}

void rememberCd(const common::medium::Medium& medium, const fs::path& settingsFile) {
    try {
        // The CD of last time is remembered already, and waits for no other launcher's write.
        const std::string origin = absoluteOf(medium.origin()).string();
        if (core::settings::SettingsStore::read(settingsFile).readString(kSection, kCdFolder) == origin)
            return;
        auto store = core::settings::SettingsStore::open(settingsFile);
        store.writeString(kSection, kCdFolder, origin);
        store.release();
    } catch (const core::settings::SettingsError&) {
        // Not remembering only means searching again next time.
    }
}

} // namespace launcher::app
