/*
 * Turns the text of a .ccd sheet into a list of tracks with byte offsets into the .img. The text
 * is first gathered whole into a map of sections, because the end of one track depends on the
 * sections of the next and the entries may stand in any order. The entry sections are then picked
 * out, sorted by track number, and each start is paired with the one after it. Section and key
 * names are lower-cased on the way in, so lookups have to use lower-case literals.
 */
#include "common/medium/ccd_sheet.h"

#include "common/medium/image_fault.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace common::medium {
namespace {

constexpr std::uint64_t kRaw = 2352;

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

// The end also loses '\r': the parser cuts lines at '\n', so that is where a CRLF sheet leaves
// one.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Decimal, negative, or 0x hexadecimal; nothing for anything else or a value out of range.
std::optional<long long> number(std::string_view text) {
    bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    // Counted after the sign and prefix are gone. Twelve digits keep even a hexadecimal value
    // below 16^12 = 2^48, so the sum cannot overflow; "-0x10" gives -16.
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 99;
        if (digit >= base)
            return std::nullopt;
        value = value * base + digit;
    }
    return negative ? -value : value;
}

struct Section {
    std::map<std::string, std::string> keys;
};

} // namespace

std::vector<Track> parseCcdSheet(std::string_view text, std::uint64_t imgBytes) {
    std::map<std::string, Section> sections;
    Section* current = nullptr;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.starts_with('[') && line.ends_with(']')) {
            // A repeated section name goes on filling the same Section. The pointer stays good
            // while more sections are added, since std::map does not move its elements.
            current = &sections[lower(trim(line.substr(1, line.size() - 2)))];
            if (sections.size() > 1000)
                throw ImageFault("the .ccd has more than 1000 sections");
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines before the first section or without '=' are dropped, and emplace keeps the first
        // value when a key is repeated.
        if (current && equals != std::string_view::npos)
            current->keys.emplace(lower(trim(line.substr(0, equals))),
                                  std::string(trim(line.substr(equals + 1))));
    }
    if (!sections.count("clonecd") && !sections.count("disc"))
        throw ImageFault("not a CloneCD sheet (no [CloneCD] or [Disc] section)");

    struct Start {
        int number;
        long long lba;
        unsigned control;
    };
    std::vector<Start> starts;
    std::optional<long long> leadOut;
    for (const auto& named : sections) {
        const std::string& name = named.first;
        const Section& section = named.second;
        if (!name.starts_with("entry "))
            continue;
        // A missing key and a malformed value both come back as nothing.
        auto value = [&](const char* key) -> std::optional<long long> {
            const auto it = section.keys.find(key);
            return it == section.keys.end() ? std::nullopt : number(it->second);
        };
        const std::optional<long long> point = value("point");
        const std::optional<long long> plba = value("plba");
        if (!point || !plba)
            throw ImageFault("[" + name + "] lacks Point or PLBA");
        // Entries with other Points are passed over, though they too must carry Point and PLBA to
        // get this far.
        if (*point == 0xA2)
            leadOut = *plba;
        else if (*point >= 1 && *point <= 99)
            starts.push_back(
                {static_cast<int>(*point), *plba, static_cast<unsigned>(value("control").value_or(0))});
    }
    if (starts.empty())
        throw ImageFault("the .ccd lists no track");
    // The map runs in text order, where "entry 10" comes before "entry 2", so the starts must be
    // put in track order before neighbours are compared.
    std::sort(starts.begin(), starts.end(),
              [](const Start& a, const Start& b) { return a.number < b.number; });
    const long long imgSectors = static_cast<long long>(imgBytes / kRaw);
    std::vector<Track> tracks;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const Start& start = starts[i];
        // In a long enough image with track 1 at LBA 0, track 2 at LBA 1000 and track 2's INDEX 0
        // at 850, track 1 gets 850 sectors and track 2 starts at byte 1000 * 2352 = 2352000.
        long long end = i + 1 < starts.size() ? starts[i + 1].lba : leadOut.value_or(imgSectors);
        // The next track's pregap (its INDEX 0) is no part of this one.
        if (i + 1 < starts.size()) {
            const auto next = sections.find("track " + std::to_string(starts[i + 1].number));
            if (next != sections.end())
                if (const auto index0 = next->second.keys.find("index 0"); index0 != next->second.keys.end())
                    if (const std::optional<long long> at = number(index0->second); at && *at < end)
                        end = *at;
        }
        // An image cut short shortens the track. The check below then keeps end - start.lba from
        // going negative; a track starting exactly at the end passes with zero sectors.
        end = std::min(end, imgSectors);
        if (start.lba < 0 || start.lba > end || (i > 0 && start.lba < starts[i - 1].lba))
            throw ImageFault("track " + std::to_string(start.number) + " starts at " +
                             std::to_string(start.lba) + ", outside the image");
        Track track;
        track.number = start.number;
        track.start = static_cast<std::uint64_t>(start.lba) * kRaw;
        track.sectors = static_cast<std::uint64_t>(end - start.lba);
        track.stride = kRaw;
        track.preEmphasis = (start.control & 0x01) != 0;
        // Control 0 is audio, 1 is audio with pre-emphasis and 4 is data; an entry without Control
        // counts as 0.
        if ((start.control & 0x04) == 0) {
            track.format = SectorFormat::audio;
        } else {
            const auto section = sections.find("track " + std::to_string(start.number));
            const bool mode2 = section != sections.end() && section->second.keys.count("mode") &&
                               section->second.keys.at("mode") == "2";
            track.format = mode2 ? SectorFormat::mode2Raw : SectorFormat::mode1Raw;
        }
        tracks.push_back(track);
    }
    return tracks;
}

} // namespace common::medium
