/*
 * Reads the numbered path records an install leaves in the settings store and works out which
 * entry on disk each one names. recordRun and recordedLocations both gather their values through
 * run, which puts them in number order. recordedLocation and RecordedLocations::of then resolve
 * the folder part of a record but leave its last name alone, so a link is treated as the entry
 * itself. Nothing here changes the store or the disk.
 */
#include "launcher/core/install/level_records.h"

#include "common/text.h"
#include "launcher/core/settings/settings.h"

#include <charconv>
#include <map>

namespace fs = std::filesystem;

namespace launcher::core::install {
namespace {

// The number of a value named kind + digits ("File12"), compared as the store compares names.
std::optional<unsigned> recordNumber(std::string_view name, std::string_view kind) {
    // At least one character must follow the kind, so digits.front() below has something to read;
    // a bare "File" is no record.
    if (name.size() <= kind.size() || !common::equalsIgnoringAsciiCase(name.substr(0, kind.size()), kind))
        return std::nullopt;
    std::string_view digits = name.substr(kind.size());
    if (digits.front() == '0')
        return std::nullopt; // "File01" is not "File1"
    unsigned number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops at the first non-digit, so "File12x" leaves end short of the text; a number
    // too large for unsigned sets ec.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

// The store may hold the values in any order, so they are sorted by number first. File1, File2 and
// File4 give two texts: the missing 3 ends the run, as an empty value would. If two names carry
// the same number, the later one wins.
std::vector<std::string> run(const settings::SettingsStore::Section& section, std::string_view kind) {
    // One pass over the values: a level of a thousand files is read in linear time.
    std::map<unsigned, const std::string*> numbered;
    for (const auto& value : section.values)
        if (auto number = recordNumber(value.name, kind))
            numbered[*number] = &value.text;
    std::vector<std::string> texts;
    for (unsigned n = 1;; ++n) {
        auto it = numbered.find(n);
        if (it == numbered.end() || it->second->empty())
            return texts;
        texts.push_back(*it->second);
    }
}

} // namespace

bool isLevelTitle(std::string_view title) {
    return !common::equalsIgnoringAsciiCase(title, kMainSection) &&
           !common::equalsIgnoringAsciiCase(title, kMusicSection);
}

std::vector<std::string> recordRun(const settings::SettingsStore& store, std::string_view section,
                                   std::string_view kind) {
    for (const auto& s : store.sections())
        if (common::equalsIgnoringAsciiCase(s.name, section))
            return run(s, kind);
    return {};
}

namespace {

bool namesAnEntry(const fs::path& path) {
    const fs::path name = path.filename();
    return path.is_absolute() && !name.empty() && name != "." && name != "..";
}

// weakly_canonical accepts a path whose last parts no longer exist, so a record can still be
// located after its folder is gone.
std::optional<fs::path> resolvedFolder(const fs::path& folder) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(folder, ec);
    if (ec)
        return std::nullopt;
    return resolved;
}

} // namespace

std::optional<fs::path> recordedLocation(const std::string& record) {
    const fs::path path(record);
    if (!namesAnEntry(path))
        return std::nullopt;
    const std::optional<fs::path> folder = resolvedFolder(path.parent_path());
    if (!folder)
        return std::nullopt;
    return *folder / path.filename();
}

std::optional<std::string> RecordedLocations::of(const std::string& record) {
    // A thousand records of one install: split as text, a path object made once per folder.
    const size_t slash = record.rfind('/');
    // A slash was found, so the record is not empty and front() may be called; keep the tests in
    // this order.
    if (slash == std::string::npos || record.front() != '/')
        return std::nullopt;
    const std::string_view name = std::string_view(record).substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    // A new entry starts as nullopt, so a folder that cannot be resolved is remembered as such and
    // not tried again.
    auto [at, added] = folders_.try_emplace(record.substr(0, slash));
    if (added)
        if (std::optional<fs::path> folder = resolvedFolder(fs::path(record).parent_path()))
            at->second = (*folder / "").native();
    if (!at->second)
        return std::nullopt;
    return *at->second + std::string(name);
}

std::set<fs::path> recordedLocations(const settings::SettingsStore& store, std::string_view kind,
                                     std::string_view exceptSection) {
    std::set<fs::path> locations;
    for (const auto& section : store.sections()) {
        if (!exceptSection.empty() && common::equalsIgnoringAsciiCase(section.name, exceptSection))
            continue;
        for (const std::string& record : run(section, kind))
            if (auto location = recordedLocation(record))
                locations.insert(*location);
    }
    return locations;
}

} // namespace launcher::core::install
