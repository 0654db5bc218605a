#include "launcher/core/quake/saved_games.h"

#include "common/file_status.h"
#include "common/files.h"
#include "common/text.h"
#include "launcher/core/install/map_name.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace fs = std::filesystem;

namespace launcher::core::quake {
namespace {

constexpr int kSaveVersion = 5;
constexpr int kSpawnParameters = 16;

// Hands out the lines of a text one at a time; a line ends at "\n" (a "\r" before it, as a
// DOS Quake writes, is dropped). An unfinished last line is none: the head may end in it.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    std::optional<std::string_view> next() {
        size_t end = rest_.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        return line;
    }

  private:
    std::string_view rest_;
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<double> number(std::string_view line) {
    line = trimmed(line);
    double value = 0;
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || end != line.data() + line.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isSaveExtension(const fs::path& file) {
    return common::asciiLowered(file.extension().string()) == ".sav";
}

// What `load` is given for the file: its name without ".sav", which the engines add; a
// file whose extension is in other letters is named whole (the engines add none then).
std::optional<std::string> loadName(const fs::path& file) {
    std::string stem = file.stem().string();
    // The name reaches the engine's command line: nothing there may read as more commands.
    if (!install::isPlainMapName(stem))
        return std::nullopt;
    std::string extension = file.extension().string();
    return extension == ".sav" ? stem : stem + extension;
}

bool newer(const SavedGame& candidate, const std::optional<SavedGame>& best) {
    return !best || candidate.time > best->time;
}

} // namespace

std::optional<SaveHeader> parseSaveHeader(std::string_view head) {
    LineReader lines(head.substr(0, kSaveHeadLimit));
    auto version = lines.next();
    if (!version || trimmed(*version) != std::to_string(kSaveVersion))
        return std::nullopt;
    auto comment = lines.next();
    if (!comment)
        return std::nullopt;
    for (int i = 0; i < kSpawnParameters; ++i) {
        auto parameter = lines.next();
        if (!parameter || !number(*parameter))
            return std::nullopt;
    }
    auto skillLine = lines.next();
    if (!skillLine)
        return std::nullopt;
    // Old saves keep the skill as a number with a fraction; the engines round it so.
    auto skill = number(*skillLine);
    if (!skill || *skill + 0.1 < 0 || *skill + 0.1 >= 4)
        return std::nullopt;
    auto map = lines.next();
    if (!map || !install::isPlainMapName(trimmed(*map)))
        return std::nullopt;
    SaveHeader header;
    header.comment = std::string(*comment);
    header.skill = static_cast<int>(*skill + 0.1);
    header.mapName = common::asciiLowered(std::string(trimmed(*map)));
    return header;
}

std::optional<SavedGame> readSavedGame(const fs::path& file) {
    try {
        auto name = loadName(file);
        auto size = common::regularFileSize(file);
        if (!name || !size || *size > kSaveFileLimit)
            return std::nullopt;
        common::FileBytes head = common::readFileStart(file, kSaveHeadLimit);
        if (!head)
            return std::nullopt;
        auto header = parseSaveHeader(head.bytes);
        if (!header)
            return std::nullopt;
        std::error_code ec;
        auto time = fs::last_write_time(file, ec);
        if (ec)
            return std::nullopt;
        return SavedGame{*name, file, header->mapName, header->comment, header->skill, time};
    } catch (const std::exception&) {
        return std::nullopt; // a name the system will not take, memory: no save to offer
    }
}

std::vector<fs::path> saveFolders(const Engine& engine, const std::string& baseDir,
                                  const std::string& gameName, const UserPlaces& places) {
    const fs::path inBase = fs::path(baseDir) / gameName;
    switch (engine.family) {
    case EngineFamily::quakeExe:
        return {inBase};
    case EngineFamily::quakespasm:
        // Its game folder is the user folder's, when it has one: load opens only there.
        return {engine.userFolder.empty() ? inBase : engine.userFolder / gameName};
    case EngineFamily::darkplaces:
        if (engine.userFolder.empty())
            return {inBase};
        return {engine.userFolder / gameName, inBase};
    case EngineFamily::fte:
        if (places.home.empty() || engine.isFlatpak())
            return {inBase};
        return {places.home / ".fte" / gameName, inBase};
    }
    return {inBase};
}

std::vector<fs::path> saveFolders(const Engine& engine, const GameLayout& layout, const UserPlaces& places) {
    return saveFolders(engine, layout.baseDir.string(), kGameName, places);
}

std::optional<SavedGame> newestSave(const std::vector<fs::path>& folders,
                                    const std::vector<std::string>& mapNames) {
    std::vector<std::string> wanted;
    for (const std::string& map : mapNames)
        wanted.push_back(common::asciiLowered(map));
    std::optional<SavedGame> best;
    for (const fs::path& folder : folders) {
        std::vector<common::FolderEntry> entries;
        if (!common::listFolder(folder, entries))
            continue;
        // Sorted by name: of saves as new as each other, the first is kept.
        for (const auto& entry : entries) {
            if (entry.type == common::EntryType::folder || !isSaveExtension(entry.name))
                continue;
            auto save = readSavedGame(folder / entry.name);
            if (!save || std::find(wanted.begin(), wanted.end(), save->mapName) == wanted.end())
                continue;
            if (newer(*save, best))
                best = std::move(save);
        }
    }
    return best;
}

} // namespace launcher::core::quake
