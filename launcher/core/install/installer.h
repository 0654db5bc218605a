#pragma once

#include "common/medium/medium.h"
#include "launcher/core/catalogue/catalogue.h"
#include "launcher/core/feedback.h"
#include "launcher/core/quake/locator.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace launcher::core::install {

// Raised when the game folder cannot be made or DirSize is not a whole number.
class InstallError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Some files of a level could not be copied completely. The level is not recorded as
// installed (its copied files are, so that an uninstall removes them): treat it as an
// install that returned false, then let the error reach the error report.
class IncompleteCopyError : public InstallError {
  public:
    using InstallError::InstallError;
};

// Free bytes for an unprivileged user on the file system that holds `folder`; nothing
// when it cannot be queried.
std::optional<uint64_t> freeBytes(const std::string& folder);

// What the install screen lends the installer. Folder texts end in "/".
struct InstallSetup {
    catalogue::Catalogue& catalogue; // loaded by the install screen; the source is on its medium
    catalogue::CatalogueView& view;  // the details panel, refreshed for the level at work
    Feedback& ui;
    std::string& currentQuakeDir; // the Quake folder found in this run, updated by a search
    quake::QuakeSearch search;    // install-screen variant (final status empty)
    std::function<std::optional<uint64_t>(const std::string& folder)> freeSpace = freeBytes;
    const common::medium::Medium* medium = nullptr; // the CD, for its music; none without
};

// Copies the level's folder below <Quake>/Grimvale/maps and records every file
// ("File1"…, after those an earlier install of the level recorded) and its map name
// ("LevelFileName") in the level's section. False when nothing was done: no catalogue, no
// Quake folder, or "Insufficient disk space" (left in the status line), tested against the
// larger of DirSize and the bytes the files hold. True also for a level with no Directory
// (nothing copied or recorded). Before anything is made or copied, throws MapNameError for
// a map name Quake cannot be given safely, MediumPathError for a Directory or a file link
// that leads off the CD, InstallError for the title "Main", SettingsError when the records
// would outgrow the store. Throws IncompleteCopyError naming the files that failed,
// InstallError, CatalogueError, CsvError, SettingsError. A copy the player stops is taken
// back as an uninstall would: every file and folder the level has on record goes with its
// section, and install returns false with the status "Stopped". With a copy done, the CD's
// audio tracks not installed yet are encoded as music (music::installMusic); a stop there
// takes the level back as well, and tracks the CD cannot read leave the level installed
// with the status naming them.
bool install(InstallSetup& setup, const std::string& title);

// Deletes every recorded file of the level that lies in the game folder and the empty
// folders its install made, then its section. A recorded entry anywhere else, and a file
// that cannot be deleted, stays, as the level's only records beside its map name; the
// InstallError thrown at the end names each. Does nothing when no Quake folder is found;
// refuses the title "Main". Stopped by the player between two files, it leaves the files
// deleted so far deleted and the level installed, recorded with the files not reached and
// every folder, and returns false with the status "Stopped"; false also without a Quake
// folder. The last installed level takes the CD's music with it; what of it stays is
// named in the InstallError as well.
bool uninstall(InstallSetup& setup, const std::string& title);

// The game folder "Grimvale" in `quakeDir`, reachable also as "grimvale" (the name Quake
// is given): a relative symbolic link joins the two names. Throws InstallError.
void makeGameFolder(const std::string& quakeDir);

} // namespace launcher::core::install
