#pragma once

#include "demobrowser/core/dib.h"

#include <QImage>

#include <optional>
#include <string>

namespace demobrowser::core {

// One demo: what its description file says, and its icon and picture loaded once.
// Texts are bytes as they stand in the file (Windows-1252 on the CD).
struct DemoEntry {
    std::string displayName; // "appname"
    std::string detailFile;  // "detail", relative to the folder
    std::string iconFile;    // "icon"
    std::string install;     // "install" command line
    std::string pictureFile; // "picture"
    std::string run;         // "run" command line
    std::string folder;      // the demo folder's medium path
    std::string place;       // the folder for messages: its path on disk, else IMAGE:FOLDER
    QImage icon;             // 32×32, null when missing or unreadable
    Dib picture;             // null image when missing or unreadable

    // An empty value counts as absent.
    std::optional<std::string> name() const { return present(displayName); }
    std::optional<std::string> detail() const { return present(detailFile); }
    std::optional<std::string> installCommand() const { return present(install); }
    std::optional<std::string> runCommand() const { return present(run); }
    bool hasPicture() const { return !pictureFile.empty() && !picture.image.isNull(); }

  private:
    static std::optional<std::string> present(const std::string& s) {
        return s.empty() ? std::nullopt : std::optional<std::string>(s);
    }
};

} // namespace demobrowser::core
