/*
 * Chooses the kind of medium for a path and holds the helpers that work on any medium. A data name
 * is resolved to a medium path first, and that path is then opened and read whole up to a limit.
 */
#include "common/medium/medium.h"

#include "common/medium/disc_image.h"
#include "common/medium/folder_medium.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace fs = std::filesystem;

namespace common::medium {

// The default for a medium without audio: every track number is refused.
std::unique_ptr<FileReader> Medium::openAudio(int trackNumber) const {
    throw MediumError(origin().string() + ": no audio track " + std::to_string(trackNumber));
}

std::optional<fs::path> Medium::localPath(std::string_view) const {
    return std::nullopt;
}

// Goes by the extension alone, in either case, and does not look at the file: "GAME.ISO" counts
// even if no such file exists.
bool looksLikeDiscImage(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    static constexpr std::array kImageExtensions{".iso", ".cue", ".nrg", ".ccd", ".img", ".bin"};
    return std::find(kImageExtensions.begin(), kImageExtensions.end(), ext) != kImageExtensions.end();
}

std::unique_ptr<Medium> openMedium(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        throw MediumError(path.string() + ": no such file or folder");
    if (status.type() == fs::file_type::directory)
        return std::make_unique<FolderMedium>(path);
    if (status.type() != fs::file_type::regular)
        throw MediumError(path.string() + ": neither a folder nor a disc image");
    // Any regular file gets this far, whatever its extension.
    return openDiscImage(path);
}

std::string readWholeFile(const Medium& medium, std::string_view path, std::uint64_t maxBytes) {
    const std::unique_ptr<FileReader> reader = medium.open(path);
    // Checked before the buffer is allocated, so that an oversized file costs no memory.
    if (reader->size() > maxBytes)
        throw MediumError(medium.origin().string() + ": " + std::string(path) + " is too large (" +
                          std::to_string(reader->size()) + " bytes)");
    std::string bytes(static_cast<std::size_t>(reader->size()), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // A reader may deliver less than asked, so each turn fills only the part still open.
        const std::size_t n = reader->read(std::as_writable_bytes(std::span(bytes).subspan(filled)));
        if (n == 0)
            throw MediumError(medium.origin().string() + ": " + std::string(path) + " ends early");
        filled += n;
    }
    return bytes;
}

// Gives nothing only when the name does not resolve; a file that is too large or unreadable
// throws.
std::optional<std::string> readDataFile(const Medium& medium, std::string_view dataName,
                                        std::uint64_t maxBytes) {
    const std::optional<std::string> path = medium.resolve(dataName);
    if (!path)
        return std::nullopt;
    return readWholeFile(medium, *path, maxBytes);
}

// Accepts both separators and drops empty and "." parts: Data\.\Info//x.txt gives Data, Info and
// x.txt. An absolute name or one with ".." gives nothing, so the parts cannot climb out of the
// medium. An empty name gives an empty list, which is not a refusal.
std::optional<std::vector<std::string>> dataNameParts(std::string_view dataName) {
    if (dataName.find('\0') != std::string_view::npos || dataName.starts_with('/') ||
        dataName.starts_with('\\'))
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= dataName.size()) {
        const std::size_t end = std::min(dataName.find_first_of("/\\", start), dataName.size());
        const std::string_view part = dataName.substr(start, end - start);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

std::string joinMediumPath(std::string_view parent, std::string_view name) {
    // The root's path is empty, so its children get no slash in front.
    if (parent.empty())
        return std::string(name);
    std::string path(parent);
    path += '/';
    path += name;
    return path;
}

} // namespace common::medium
