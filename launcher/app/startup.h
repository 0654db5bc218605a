#pragma once

#include "launcher/app/cd_folder.h"
#include "launcher/app/picture_prefetch.h"
#include "launcher/core/places.h"

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace launcher::app {

class Application;

// Every picture the start-up loads, in the order the screens ask for them.
std::vector<PicturePrefetch::Request> startupPictures();

// The CD found, or when none was, or the place given with --cd was refused, the one the
// chooser is given; remembered for the next start. Null when the user quits there.
std::shared_ptr<const common::medium::Medium> openCdOrAsk(const CdLookup& found,
                                                          const std::filesystem::path& settingsFile);

// The start-up sequence, the message loop and the end; returns the exit code. The
// font warm-up, when still running, is waited for before the first text.
int runLauncher(Application& app, const core::Places& places,
                std::shared_ptr<const common::medium::Medium> medium, std::jthread fontWarmup);

} // namespace launcher::app
