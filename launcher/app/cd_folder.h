#pragma once

#include <filesystem>

namespace launcher::app {

// The CD: the current folder, `option`, the folder used last (in the settings store),
// then the media; empty when none holds the CD's data.
std::filesystem::path findCdFolder(const std::filesystem::path& option,
                                   const std::filesystem::path& settingsFile);

// Whether a folder the user chose is the CD.
bool holdsCd(const std::filesystem::path& folder);

// Makes `folder` current, since every data name is relative to it, and remembers it for
// the next start. Throws std::filesystem::filesystem_error when it cannot be entered.
void enterCdFolder(const std::filesystem::path& folder, const std::filesystem::path& settingsFile);

} // namespace launcher::app
