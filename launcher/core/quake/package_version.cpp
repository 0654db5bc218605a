/*
 * Looks up one package in the text of dpkg's status file and reduces its recorded version to the
 * upstream part. The overload taking a path reads the file in runs of whole paragraphs and hands
 * each run to the overload taking text. That one finds the paragraph by its header line, requires
 * an installed state, and passes the Version field through upstreamVersion.
 */
#include "launcher/core/quake/package_version.h"

#include "common/files.h"

#include <algorithm>
#include <cctype>

namespace launcher::core::quake {
namespace {

// A paragraph is a few KiB; a desktop's whole file a few MiB, read a piece at a time.
constexpr std::uintmax_t kParagraphLimit = 16 * 1024 * 1024;
constexpr std::size_t kPiece = 64 * 1024;

// The value of the field `name` in a paragraph, without its continuation lines.
std::optional<std::string_view> field(std::string_view paragraph, std::string_view name) {
    while (!paragraph.empty()) {
        const size_t end = paragraph.find('\n');
        std::string_view line = paragraph.substr(0, end);
        paragraph.remove_prefix(end == std::string_view::npos ? paragraph.size() : end + 1);
        // The size test keeps the index in range, and the colon stops a name from matching a
        // longer field that starts the same way. Continuation lines begin with a space, so they
        // never match.
        if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':') {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
                value.remove_suffix(1);
            return value;
        }
    }
    return std::nullopt;
}

// "1:0.95.1+dfsg-2" → "0.95.1"; nothing for what is not a version.
std::optional<std::string> upstreamVersion(std::string_view version) {
    // The epoch ends at the first colon but the revision starts at the last dash, since an
    // upstream version may hold dashes itself: "1:0.95.1+dfsg-2" becomes "0.95.1+dfsg-2", then
    // "0.95.1+dfsg".
    if (const size_t colon = version.find(':'); colon != std::string_view::npos)
        version.remove_prefix(colon + 1);
    if (const size_t dash = version.rfind('-'); dash != std::string_view::npos)
        version = version.substr(0, dash);
    // A mark that is absent gives npos, the largest value, so the minimum is the earlier mark
    // present, or the whole text when there is neither.
    version = version.substr(0, std::min(version.find('+'), version.find('~')));
    if (version.empty() || version.size() > 32 || !std::isdigit(static_cast<unsigned char>(version.front())))
        return std::nullopt;
    if (!std::all_of(version.begin(), version.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.'; }))
        return std::nullopt;
    return std::string(version);
}

} // namespace

std::optional<std::string> installedPackageVersion(std::string_view status, std::string_view package) {
    if (package.empty())
        return std::nullopt;
    // The closing newline makes the name match whole: "quake" does not find "quakespasm".
    const std::string header = "Package: " + std::string(package) + "\n";
    for (size_t at = status.find(header); at != std::string_view::npos; at = status.find(header, at + 1)) {
        // The header text counts only at the start of a line, not as the tail of another field.
        if (at != 0 && status[at - 1] != '\n')
            continue;
        std::string_view paragraph = status.substr(at);
        paragraph = paragraph.substr(0, paragraph.find("\n\n"));
        const auto state = field(paragraph, "Status");
        // The space matters: "install ok not-installed" ends in "installed" too, but not in "
        // installed".
        if (!state || !state->ends_with(" installed"))
            continue;
        // The first installed paragraph with a version settles the answer, even when
        // upstreamVersion rejects it.
        if (const auto version = field(paragraph, "Version"))
            return upstreamVersion(*version);
    }
    return std::nullopt;
}

std::optional<std::string> installedPackageVersion(const std::filesystem::path& statusFile,
                                                   std::string_view package) {
    // No paragraph spans a blank line: each run of whole paragraphs is searched on its own.
    std::optional<std::string> version;
    // The callback returns false once a version is known; another run would overwrite it.
    common::readRecordRuns(statusFile, "\n\n", kPiece, kParagraphLimit, [&](std::string_view paragraphs) {
        version = installedPackageVersion(paragraphs, package);
        return !version;
    });
    return version;
}

} // namespace launcher::core::quake
