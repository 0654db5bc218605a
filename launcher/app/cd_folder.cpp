#include "launcher/app/cd_folder.h"

#include "common/cd_finder.h"
#include "launcher/core/settings/settings.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace launcher::app {
namespace {

constexpr std::string_view kSection = "Main";
constexpr std::string_view kCdFolder = "CdFolder";

fs::path rememberedCdFolder(const fs::path& settingsFile) {
    try {
        auto store = core::settings::SettingsStore::open(settingsFile);
        fs::path folder = store.readString(kSection, kCdFolder);
        store.release();
        return folder;
    } catch (const core::settings::SettingsError&) {
        return {}; // an unreadable store is reported by the screens that need it
    }
}

} // namespace

CdLookup findCdFolder(const fs::path& option, const core::Places& places) {
    std::error_code ec;
    if (!option.empty()) {
        const std::string why = common::whyNotDataFolder(option, common::kGrimvaleCd.pointedAt);
        if (!why.empty())
            return {{}, "--cd " + option.string() + ": " + why + " (it is not the Grimvale CD)"};
        const fs::path absolute = fs::absolute(option, ec);
        return {ec ? option : absolute.lexically_normal(), {}};
    }
    common::CdSearch search{fs::current_path(ec),
                            {},
                            rememberedCdFolder(places.settingsFile),
                            places.mediaRoots,
                            places.downloads};
    return {common::findCd(search, common::kGrimvaleCd), {}};
}

bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

bool holdsCd(const fs::path& folder) {
    return common::holdsDataFiles(folder, common::kGrimvaleCd.pointedAt);
}

void enterCdFolder(const fs::path& folder, const fs::path& settingsFile) {
    fs::current_path(folder);
    try {
        auto store = core::settings::SettingsStore::open(settingsFile);
        store.writeString(kSection, kCdFolder, fs::current_path().string());
        store.release();
    } catch (const core::settings::SettingsError&) {
        // Not remembering only means searching again next time.
    }
}

} // namespace launcher::app
