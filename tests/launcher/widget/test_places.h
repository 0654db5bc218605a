#pragma once

#include "launcher/core/places.h"
#include "launcher/core/settings/settings.h"
#include "tests/support/sample_cd.h"

namespace testsupport {

// The places of a widget test: the settings store in the private config folder, no roots
// to walk, nothing under a home looked at.
inline launcher::core::Places launcherPlaces() {
    launcher::core::Places places;
    places.settingsFile =
        launcher::core::settings::SettingsStore::defaultFileFor(sampleConfigHome().string(), "", "/");
    return places;
}

} // namespace testsupport
