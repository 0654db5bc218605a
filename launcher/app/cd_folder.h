#pragma once

#include "launcher/core/places.h"

#include <filesystem>
#include <string>

namespace launcher::app {

// Where the CD is: the folder given with --cd alone when there is one (never replaced by
// another), else the current folder, the folder used last (in the settings store), then
// the media roots and the disc images in them and in the download folder (common::findCd).
struct CdLookup {
    std::filesystem::path folder; // empty when none holds the CD's data
    std::string refusal;          // why the folder given is not the CD, as one line
};
CdLookup findCdFolder(const std::filesystem::path& option, const core::Places& places);

// Whether the environment names a display (X, Wayland, or a Qt platform) where the chooser can ask.
bool displayNamed();

// Whether a folder the user chose is the CD.
bool holdsCd(const std::filesystem::path& folder);

// Makes `folder` current, since every data name is relative to it, and remembers it for
// the next start. Throws std::filesystem::filesystem_error when it cannot be entered.
void enterCdFolder(const std::filesystem::path& folder, const std::filesystem::path& settingsFile);

} // namespace launcher::app
