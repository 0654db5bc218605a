#pragma once

#include "common/medium/medium.h"
#include "launcher/core/places.h"

#include <filesystem>
#include <memory>
#include <string>

namespace launcher::app {

// Where the CD is: a folder or a disc image. The one given with --cd alone when there is
// one (never replaced by another), else the current folder, the one used last (in the
// settings store), then the media roots and the disc images in them and in the download
// folder. The CD is opened here, once, and every screen
// and command reads it through this medium.
struct CdLookup {
    std::shared_ptr<const common::medium::Medium> medium; // null when none holds the CD
    std::string refusal;                                  // why the place given is not the CD, as one line
};
CdLookup findCd(const std::filesystem::path& option, const core::Places& places);

// Whether the environment names a display (X, Wayland, or a Qt platform) where the chooser can ask.
bool displayNamed();

// Why an opened medium is not the CD ("no levels.csv in it"); empty when it is.
std::string whyNotCd(const common::medium::Medium& medium);

// The CD in a folder or image the user chose; null when it is none or cannot be opened.
std::shared_ptr<const common::medium::Medium> openChosenCd(const std::filesystem::path& place);

// Remembers where the CD is (its folder or image, made absolute) for the next start.
void rememberCd(const common::medium::Medium& medium, const std::filesystem::path& settingsFile);

} // namespace launcher::app
