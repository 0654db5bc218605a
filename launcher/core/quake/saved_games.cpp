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
// FTE's own saves: its version plus the kind of game, and at most 255 players.
constexpr double kFteSaveVersion = 25000;
constexpr double kFteGameTypes = 16;
constexpr double kFtePlayerSlots = 255;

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
// file whose extension is in other letters is named whole, which DarkPlaces, FTE and
// quake.exe take as it is (the quakespasm family adds ".sav" to anything but ".sav").
std::optional<std::string> loadName(const fs::path& file) {
    std::string stem = file.stem().string();
    // The name reaches the engine's command line: nothing there may read as more commands.
    if (!install::isPlainMapName(stem))
        return std::nullopt;
    std::string extension = file.extension().string();
    return extension == ".sav" ? stem : stem + extension;
}

// The name of the folder in home where an engine of this kind, built with one, keeps its
// game folders; empty for an engine of another name.
std::string ownFolderName(const Engine& engine) {
    std::string name = common::asciiLowered(engine.name);
    for (const char* known : {"quakespasm", "ironwail", "vkquake", "darkplaces"})
        if (name.starts_with(known))
            return std::string(".") + known;
    if (engine.family == EngineFamily::fte)
        return ".fte";
    return {};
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

std::optional<SaveHeader> parseFteSaveHeader(std::string_view head) {
    LineReader lines(head.substr(0, kFteSaveHeadLimit));
    auto next = [&]() -> std::optional<std::string_view> {
        auto line = lines.next();
        return line ? std::optional(trimmed(*line)) : std::nullopt;
    };
    auto numberLine = [&]() -> std::optional<double> {
        auto line = next();
        return line ? number(*line) : std::nullopt;
    };
    auto version = numberLine();
    if (!version || *version < kFteSaveVersion || *version >= kFteSaveVersion + kFteGameTypes)
        return std::nullopt;
    auto comment = lines.next();
    auto slots = numberLine();
    if (!comment || !slots || *slots < 1 || *slots > kFtePlayerSlots)
        return std::nullopt;
    // A block of lines from "{" to "}"; `each` sees the lines between.
    auto block = [&](auto each) {
        if (next() != "{")
            return false;
        for (auto line = next(); line; line = next())
            if (*line == "}")
                return true;
            else
                each(*line);
        return false;
    };
    auto ignore = [](std::string_view) {};
    for (int slot = 0; slot < static_cast<int>(*slots); ++slot) {
        auto player = next();
        if (!player || (!player->empty() && !block(ignore)))
            return std::nullopt;
    }
    if (!next() || !next()) // the server's and the local information
        return std::nullopt;
    std::optional<double> skill;
    auto settings = [&](std::string_view line) {
        if (line.starts_with("skill") && line.size() > 5 && (line[5] == ' ' || line[5] == '\t')) {
            std::string_view value = trimmed(line.substr(5));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                skill = number(value.substr(1, value.size() - 2));
        }
    };
    if (!block(settings) || !block(ignore))
        return std::nullopt;
    auto map = next();
    if (!map || !install::isPlainMapName(*map) || !lines.next())
        return std::nullopt;
    SaveHeader header;
    header.comment = std::string(*comment);
    header.skill = skill && *skill >= 0 && *skill < 4 ? static_cast<int>(*skill) : 1;
    header.mapName = common::asciiLowered(std::string(*map));
    return header;
}

namespace {

std::optional<SavedGame> readSave(const fs::path& file, const std::string& name, std::size_t headLimit,
                                  std::optional<SaveHeader> (*parse)(std::string_view)) {
    try {
        auto size = common::regularFileSize(file);
        if (!size || *size > kSaveFileLimit)
            return std::nullopt;
        common::FileBytes head = common::readFileStart(file, headLimit);
        if (!head)
            return std::nullopt;
        auto header = parse(head.bytes);
        if (!header)
            return std::nullopt;
        std::error_code ec;
        auto time = fs::last_write_time(file, ec);
        if (ec)
            return std::nullopt;
        return SavedGame{name, file, header->mapName, header->comment, header->skill, time};
    } catch (const std::exception&) {
        return std::nullopt; // a name the system will not take, memory: no save to offer
    }
}

} // namespace

std::optional<SavedGame> readSavedGame(const fs::path& file) {
    auto name = loadName(file);
    return name ? readSave(file, *name, kSaveHeadLimit, parseSaveHeader) : std::nullopt;
}

std::optional<SavedGame> readFteSavedGame(const fs::path& folder) {
    std::string name = folder.filename().string();
    if (!install::isPlainMapName(name))
        return std::nullopt;
    return readSave(folder / "info.fsv", name, kFteSaveHeadLimit, parseFteSaveHeader);
}

std::vector<fs::path> saveFolders(const Engine& engine, const std::string& baseDir,
                                  const std::string& gameName, const UserPlaces& places) {
    const fs::path inBase = fs::path(baseDir) / gameName;
    if (engine.family == EngineFamily::quakeExe)
        return {inBase};
    std::vector<fs::path> folders;
    const std::string own = ownFolderName(engine);
    if (engine.isFlatpak()) {
        // The sandbox keeps the engine's folder in home within the application's own.
        if (!own.empty() && !places.home.empty())
            folders.push_back(places.home / ".var" / "app" / engine.flatpakApp / own / gameName);
    } else if (!engine.userFolder.empty()) {
        folders.push_back(engine.userFolder / gameName);
        // Debian's quakespasm is built with its user folder: load opens the save only there.
        if (engine.family == EngineFamily::quakespasm && own == ".quakespasm")
            return folders;
    } else if ((own == ".vkquake" || own == ".fte") && !places.home.empty()) {
        // Where they keep their game folders once built so (vkQuake's packages are, FTE
        // always is), which the launcher records for no engine since none reads levels there.
        folders.push_back(places.home / own / gameName);
    }
    folders.push_back(inBase);
    return folders;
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
    auto consider = [&](std::optional<SavedGame> save) {
        if (save && std::find(wanted.begin(), wanted.end(), save->mapName) != wanted.end() &&
            newer(*save, best))
            best = std::move(save);
    };
    for (const fs::path& folder : folders) {
        std::vector<common::FolderEntry> entries;
        if (!common::listFolder(folder, entries))
            continue;
        // Sorted by name: of saves as new as each other, the first is kept.
        for (const auto& entry : entries) {
            if (entry.type == common::EntryType::folder || !isSaveExtension(entry.name))
                continue;
            consider(readSavedGame(folder / entry.name));
        }
        // FTE keeps a save of its own as saves/NAME/info.fsv.
        entries.clear();
        if (common::listFolder(folder / "saves", entries))
            for (const auto& entry : entries)
                if (entry.type == common::EntryType::folder || entry.type == common::EntryType::symlink)
                    consider(readFteSavedGame(folder / "saves" / entry.name));
    }
    return best;
}

} // namespace launcher::core::quake
