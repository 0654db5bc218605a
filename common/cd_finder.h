#pragma once

#include "common/medium/medium.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Where removable media and copies of the CD are mounted, for these values of
// GRIMVALE_MEDIA_ROOTS (colon-separated; nothing: unset) and USER: the listed ones when set,
// else /media/USER, /run/media/USER, /media, /mnt, /cdrom.
std::vector<std::filesystem::path> mediaRootsFor(const std::optional<std::string>& mediaRoots,
                                                 const std::string& user);

// True when every data name (as the CD writes it, "images\fmain.bmp") names a file
// below `folder`, matched without regard to case.
bool holdsDataFiles(const std::filesystem::path& folder, std::span<const std::string_view> dataNames);

// True when every data name resolves to a file of the medium.
bool holdsDataFiles(const medium::Medium& medium, std::span<const std::string_view> dataNames);

// Opens a folder or a disc image; throws medium::MediumError.
using MediumOpener = std::function<std::unique_ptr<medium::Medium>(const std::filesystem::path&)>;

// Why a folder the user named does not hold the data names: "no such folder", "not a
// folder", "cannot be read (…)", or the first name it lacks; empty when it holds them all.
std::string whyNotDataFolder(const std::filesystem::path& folder,
                             std::span<const std::string_view> dataNames);

// The places a CD may be, in the order they are tried; empty paths are skipped.
struct CdSearch {
    std::filesystem::path current;                 // the folder the program was started in
    std::filesystem::path option;                  // given on the command line
    std::filesystem::path remembered;              // where the CD was found last time
    std::vector<std::filesystem::path> mediaRoots; // each root, then its sub-folders by name
    std::filesystem::path downloads{};             // the disc images at its top level
    // Where the mounts are listed: a sub-folder of a media root that lies on a network file
    // system or an automount point not yet mounted is not looked at (see findCd).
    std::filesystem::path mountInfo = "/proc/self/mountinfo";
};

// What tells the CD's folder. A folder the user points at (the current one, a command-line
// option, a chosen one) needs only `pointedAt`, so a damaged copy still starts and names the
// file it lacks; a folder found by looking around needs `searched` as well, so that a stray
// file of the same name elsewhere is not taken for the CD.
struct CdMarks {
    std::span<const std::string_view> pointedAt;
    std::span<const std::string_view> searched;
};

// The Grimvale CD: the level catalogue, and for a folder searched for the main screen's picture.
inline constexpr std::array<std::string_view, 1> kCdCatalogue = {"levels.csv"};
inline constexpr std::array<std::string_view, 2> kCdCatalogueAndPicture = {"levels.csv", "images\\fmain.bmp"};
inline constexpr CdMarks kGrimvaleCd{kCdCatalogue, kCdCatalogueAndPicture};

// The first folder that holds its marks, made absolute; empty when none does. Disc images
// are not looked at. Sub-folders of the media roots are passed over as findCd passes them.
std::filesystem::path findCdFolder(const CdSearch& search, const CdMarks& marks);

// Why a place the user named, a folder or a disc image, is not the CD: as whyNotDataFolder,
// or the image's own complaint, or the first name it lacks; empty when it holds them all.
std::string whyNotCd(const std::filesystem::path& place, std::span<const std::string_view> dataNames,
                     const MediumOpener& open = medium::openMedium);

// As findCdFolder, where a place may as well be a disc image, opened with `open`: the option
// and the remembered place may name one; each folder searched is followed by its images in
// name order, and the download folder's images come last. A raw .bin or .img is tried only
// when no cue sheet (.cue) or CloneCD sheet (.ccd) beside it claims it. The first folder or
// image that holds its marks, made absolute; empty when none does. A sub-folder of a media
// root that lies on a network file system (NFS, SMB, sshfs …) or on an automount point not
// yet mounted is never looked at, nor is a link there: a server that does not answer would
// make every look at it wait without end. The places the user named (the option, the
// remembered one, the roots themselves) are looked at whatever they lie on.
std::filesystem::path findCd(const CdSearch& search, const CdMarks& marks,
                             const MediumOpener& open = medium::openMedium);

} // namespace common
