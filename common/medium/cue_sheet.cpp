/*
 * Reads a cue sheet in two stages. The first goes through the text line by line, with the last
 * FILE and the last TRACK as the current ones, and records positions in sectors from the start of
 * each file. The second needs the file sizes as well and turns those positions into byte offsets
 * and sector counts. It leans on what the first has checked: a track's file index is valid, its
 * INDEX 01 was given, and its INDEX 00 does not lie after it.
 */
#include "common/medium/cue_sheet.h"

#include "common/medium/image_fault.h"

#include <algorithm>
#include <optional>

namespace common::medium {
namespace {

// Changes ASCII letters alone, whatever the locale. Commands, file types, track modes and flags
// pass through it, so they match in any letter case.
std::string upper(std::string_view word) {
    std::string out(word);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

// The words of one line; a quoted word keeps its spaces.
std::optional<std::vector<std::string>> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            // There is no escape for a quote inside quotes: the next one ends the word. A quote in
            // the middle of a bare word is an ordinary character, and "" gives an empty word.
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            words.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
        words.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// mm:ss:ff, 75 frames a second.
std::optional<std::uint64_t> parseMsf(std::string_view text) {
    unsigned parts[3] = {0, 0, 0};
    std::size_t part = 0;
    std::size_t digits = 0;
    for (const char c : text) {
        if (c == ':') {
            // A colon needs a digit before it, and a third colon is refused before it could index
            // past the array.
            if (digits == 0 || ++part > 2)
                return std::nullopt;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 4) {
            // Four digits at most in each part, so the sum cannot overflow.
            parts[part] = parts[part] * 10 + static_cast<unsigned>(c - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || digits == 0 || parts[1] >= 60 || parts[2] >= 75)
        return std::nullopt;
    // 02:03:04 gives (2 * 60 + 3) * 75 + 4 = 9229 sectors.
    return (static_cast<std::uint64_t>(parts[0]) * 60 + parts[1]) * 75 + parts[2];
}

// Takes one to three digits without a sign, so "01" gives 1; the callers check the range.
std::optional<int> parseNumber(std::string_view text) {
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct TrackMode {
    const char* name;
    SectorFormat format;
    std::uint32_t stride;
};
// The names must be in upper case, since the sheet's word is upper-cased before it is compared.
constexpr TrackMode kModes[] = {
    {"AUDIO", SectorFormat::audio, 2352},           {"MODE1/2048", SectorFormat::cooked, 2048},
    {"MODE1/2352", SectorFormat::mode1Raw, 2352},   {"MODE2/2352", SectorFormat::mode2Raw, 2352},
    {"MODE2/2336", SectorFormat::mode2Form1, 2336}, {"CDI/2352", SectorFormat::mode2Raw, 2352},
    {"CDI/2336", SectorFormat::mode2Form1, 2336},
};

} // namespace

CueSheet parseCueSheet(std::string_view text) {
    // Left in place, the mark would become part of the first word, and that command would be
    // passed over as unknown.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    CueSheet sheet;
    // False while the latest track still waits for its INDEX 01. It starts true so that the first
    // FILE and TRACK pass; a new FILE, a new TRACK and the end of the text each check it.
    bool seenIndex01 = true;
    int lineNumber = 0;
    auto fault = [&](const std::string& what) {
        return ImageFault("line " + std::to_string(lineNumber) + " of the cue sheet: " + what);
    };
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end);
        // CRLF is taken as one line end, and a lone CR or LF as one too, which keeps lineNumber
        // right for the messages.
        if (text.starts_with("\r\n"))
            text.remove_prefix(2);
        else if (!text.empty())
            text.remove_prefix(1);
        if (line.find('\0') != std::string_view::npos)
            throw fault("not text");
        const std::optional<std::vector<std::string>> words = splitWords(line);
        if (!words)
            throw fault("a quote is not closed");
        if (words->empty())
            continue;
        const std::string command = upper((*words)[0]);
        if (command == "FILE") {
            if (words->size() < 2 || (*words)[1].empty())
                throw fault("FILE without a name");
            const std::string type = words->size() > 2 ? upper((*words)[2]) : "BINARY";
            if (type != "BINARY" && type != "MOTOROLA")
                throw fault("FILE of type " + type + " cannot be read (only BINARY and MOTOROLA)");
            if (!seenIndex01)
                throw fault("track " + std::to_string(sheet.tracks.back().number) + " has no INDEX 01");
            sheet.files.push_back(CueFile{(*words)[1], type == "MOTOROLA"});
        } else if (command == "TRACK") {
            if (sheet.files.empty())
                throw fault("TRACK before any FILE");
            if (!seenIndex01)
                throw fault("track " + std::to_string(sheet.tracks.back().number) + " has no INDEX 01");
            // With fewer than three words the number is left empty, so the check below throws
            // before the mode is read from the third word.
            const std::optional<int> number = words->size() > 2 ? parseNumber((*words)[1]) : std::nullopt;
            if (!number || *number < 1 || *number > 99 ||
                (!sheet.tracks.empty() && *number <= sheet.tracks.back().number))
                throw fault("bad TRACK number");
            const std::string mode = upper((*words)[2]);
            const auto known = std::find_if(std::begin(kModes), std::end(kModes),
                                            [&](const TrackMode& m) { return mode == m.name; });
            if (known == std::end(kModes))
                throw fault("unknown track mode " + mode);
            CueTrack track;
            track.number = *number;
            track.file = sheet.files.size() - 1;
            track.format = known->format;
            track.stride = known->stride;
            sheet.tracks.push_back(track);
            seenIndex01 = false;
        } else if (command == "INDEX") {
            if (sheet.tracks.empty() || words->size() < 3)
                throw fault("INDEX outside a track");
            CueTrack& track = sheet.tracks.back();
            // Index times count from the start of a file, so a track's indexes must all belong to
            // the file it was declared under.
            if (track.file != sheet.files.size() - 1)
                throw fault("INDEX in another FILE than its TRACK");
            const std::optional<int> index = parseNumber((*words)[1]);
            const std::optional<std::uint64_t> at = parseMsf((*words)[2]);
            if (!index || *index > 99)
                throw fault("bad INDEX number");
            if (!at)
                throw fault("bad time " + (*words)[2] + " (mm:ss:ff)");
            // The two indexes may come in either order, so each is compared with the other if that
            // one is already known. Indexes 2 to 99 are checked for form and not kept.
            if (*index == 0) {
                if (seenIndex01 && *at > track.index01)
                    throw fault("INDEX 00 after INDEX 01");
                track.index00 = *at;
            } else if (*index == 1) {
                if (track.index00 && *track.index00 > *at)
                    throw fault("INDEX 01 before INDEX 00");
                track.index01 = *at;
                seenIndex01 = true;
            }
        } else if (command == "FLAGS") {
            if (sheet.tracks.empty())
                throw fault("FLAGS outside a track");
            for (std::size_t i = 1; i < words->size(); ++i)
                if (upper((*words)[i]) == "PRE")
                    sheet.tracks.back().preEmphasis = true;
        } else if (command == "PREGAP" || command == "POSTGAP") {
            // Silence the player makes up; not in the file.
            if (words->size() < 2 || !parseMsf((*words)[1]))
                throw fault("bad time after " + command);
        }
        // REM, TITLE, PERFORMER, CATALOG, ISRC, CDTEXTFILE and the like say nothing of the layout.
    }
    if (!seenIndex01)
        throw ImageFault("track " + std::to_string(sheet.tracks.back().number) + " has no INDEX 01");
    if (sheet.tracks.empty())
        throw ImageFault("the cue sheet names no track");
    return sheet;
}

// fileSizes must hold one size for each entry of sheet.files, in the same order, because
// CueTrack::file indexes both.
std::vector<Track> cueTracks(const CueSheet& sheet, const std::vector<std::uint64_t>& fileSizes) {
    std::vector<Track> tracks;
    for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
        const CueTrack& cue = sheet.tracks[i];
        const std::uint64_t fileSize = fileSizes.at(cue.file);
        // Sectors of different sizes may share a file: walk the file's earlier tracks.
        std::uint64_t byte = 0;
        // byte is the offset of sector number frame, and stride is the sector size that applies
        // from there on. Each earlier track in the file moves all three forward to its own
        // beginning.
        std::uint64_t frame = 0;
        std::uint32_t stride = cue.stride;
        for (std::size_t k = 0; k < i; ++k) {
            const CueTrack& earlier = sheet.tracks[k];
            if (earlier.file != cue.file)
                continue;
            const std::uint64_t begin = earlier.begin();
            byte += (begin - frame) * stride;
            frame = begin;
            stride = earlier.stride;
        }
        const std::uint64_t begin = cue.begin();
        // Also keeps the unsigned subtraction below from wrapping. The ones in the loop are
        // covered because the earlier tracks passed this same check in their own turn.
        if (begin < frame)
            throw ImageFault("track " + std::to_string(cue.number) + " starts before the track ahead of it");
        // Take a MODE1/2048 track from sector 0, then an AUDIO track with INDEX 00 at 100 and
        // INDEX 01 at 250. The audio starts at byte 100 * 2048 + 150 * 2352 = 557600.
        byte += (begin - frame) * stride + (cue.index01 - begin) * cue.stride;
        if (byte > fileSize)
            throw ImageFault("track " + std::to_string(cue.number) + " starts past the end of " +
                             sheet.files[cue.file].name);
        std::uint64_t endByte = fileSize;
        // Looking at the next track alone is enough, since the tracks of one file stand together
        // in the sheet's order.
        if (i + 1 < sheet.tracks.size() && sheet.tracks[i + 1].file == cue.file) {
            const CueTrack& next = sheet.tracks[i + 1];
            const std::uint64_t nextBegin = next.begin();
            if (nextBegin < cue.index01)
                throw ImageFault("track " + std::to_string(next.number) + " starts before track " +
                                 std::to_string(cue.number));
            endByte = std::min(fileSize, byte + (nextBegin - cue.index01) * cue.stride);
        }
        Track track;
        track.number = cue.number;
        track.file = cue.file;
        track.start = byte;
        // The division drops an incomplete last sector: 442400 bytes left at 2352 each make 188
        // sectors.
        track.sectors = (endByte - byte) / cue.stride;
        track.stride = cue.stride;
        track.format = cue.format;
        // The swap is for audio samples; a data track in a MOTOROLA file is read in the order it
        // is stored.
        track.swapBytes = sheet.files[cue.file].motorola && cue.format == SectorFormat::audio;
        track.preEmphasis = cue.preEmphasis;
        tracks.push_back(track);
    }
    return tracks;
}

} // namespace common::medium
