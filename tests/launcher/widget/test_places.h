#pragma once

#include "common/medium/folder_medium.h"
#include "launcher/core/places.h"
#include "launcher/core/settings/settings.h"
#include "tests/support/sample_cd.h"

#include <memory>

namespace testsupport {

// The places of a widget test: the settings store in the private config folder, no roots
// to walk, nothing under a home looked at.
inline launcher::core::Places launcherPlaces() {
    launcher::core::Places places;
    places.settingsFile =
        launcher::core::settings::SettingsStore::defaultFileFor(sampleConfigHome().string(), "", "/");
    return places;
}

// The sample CD as the launcher reads it: through a medium, here its folder.
inline std::shared_ptr<const common::medium::Medium> sampleMedium() {
    return std::make_shared<common::medium::FolderMedium>(sampleRoot() / "cd");
}

} // namespace testsupport
