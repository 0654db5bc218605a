/*
 * Reads the directory tree of an ISO 9660 volume into memory and looks up names in it. The
 * constructor chooses a volume descriptor, then works through a queue of folders, turning
 * directory records into nodes that refer to each other by index in nodes_. At the end it sorts
 * each folder's children by name, which the binary search in exactChild() depends on. File
 * contents are not read: a file node only records its extents, checked against the size of the
 * track.
 */
#include "common/medium/iso9660.h"

#include "common/medium/image_fault.h"
#include "common/medium/rock_ridge.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <set>

namespace common::medium {
namespace {

constexpr std::uint64_t kSector = 2048;
// These limits bound the work and memory a damaged image can demand: descriptors in sectors 16 to
// 79, 32 MiB for one folder, 256 MiB for all folders together, and 4194304 nodes with the root.
constexpr int kMaxDescriptors = 64;
constexpr std::uint64_t kMaxFolderBytes = 32u << 20;
constexpr std::uint64_t kMaxAllFolderBytes = 256u << 20;
constexpr std::size_t kMaxNodes = 4u << 20;

// Directory records store their numbers twice, little-endian first, so reading at the start of
// such a field gets this half.
std::uint32_t le32(const std::byte* p) {
    return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8 |
           std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[3]) << 24;
}

std::uint32_t le16(const std::byte* p) {
    return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8;
}

// Expects a code point that is not a surrogate; jolietName() sees to that. U+00E9 takes the second
// branch and becomes the bytes C3 A9.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// ";1" and the like end both kinds of names.
void dropVersion(std::string& name) {
    // Cuts only where nothing but digits follows the last semicolon: "README.TXT;1" becomes
    // "README.TXT", while "A;B" stays whole. A bare semicolon at the end goes too.
    const std::size_t semicolon = name.rfind(';');
    if (semicolon == std::string::npos)
        return;
    if (std::all_of(name.begin() + static_cast<std::ptrdiff_t>(semicolon) + 1, name.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
        name.resize(semicolon);
}

// Joliet names are big-endian 16-bit units. An odd byte at the end is ignored.
std::string jolietName(std::span<const std::byte> bytes) {
    std::string name;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t unit =
            std::to_integer<std::uint32_t>(bytes[i]) << 8 | std::to_integer<std::uint32_t>(bytes[i + 1]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = std::to_integer<std::uint32_t>(bytes[i + 2]) << 8 |
                                      std::to_integer<std::uint32_t>(bytes[i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                // Joins a surrogate pair: D83D DE00 gives 10000 + F400 + 200 = 1F600, all in
                // hexadecimal. The extra step of 2 skips the low half.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // Half a pair has no valid UTF-8 form, so the replacement character stands in for it.
        if (unit >= 0xD800 && unit < 0xE000)
            unit = 0xFFFD;
        appendUtf8(name, unit);
    }
    dropVersion(name);
    return name;
}

std::string plainName(std::span<const std::byte> bytes) {
    std::string name(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    dropVersion(name);
    // The version has to go first, for it hides the dot: "README.;1" becomes "README." and then
    // "README".
    if (name.size() > 1 && name.back() == '.')
        name.pop_back();
    return name;
}

// A slash inside a name would read as two steps of a medium path, and "." or ".." would not name a
// child.
bool usableName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// A folder whose node is already numbered but whose records are still to be read.
struct PendingFolder {
    std::uint32_t node;
    std::uint64_t offset;
    std::uint64_t bytes;
    bool sizeFromDot; // a relocated folder: its size is in its own "." record
};

} // namespace

IsoVolume::IsoVolume(std::uint64_t dataBytes, const DataReader& read) {
    const std::uint64_t sectors = dataBytes / kSector;
    std::vector<std::byte> sector(kSector);
    std::optional<std::vector<std::byte>> primary;
    std::optional<std::vector<std::byte>> joliet;
    // The descriptors start at sector 16 and run until type 255 or the first sector without the
    // signature.
    for (std::uint64_t s = 16; s < sectors && s < 16 + kMaxDescriptors; ++s) {
        read(s * kSector, sector);
        if (std::memcmp(sector.data() + 1, "CD001", 5) != 0)
            break;
        const unsigned type = std::to_integer<unsigned>(sector[0]);
        if (type == 255)
            break;
        if (type == 1 && !primary)
            primary = sector;
        // These escape sequences mark the three Joliet levels; another supplementary descriptor is
        // passed over.
        const char* escape = reinterpret_cast<const char*>(sector.data() + 88);
        if (type == 2 && !joliet &&
            (std::memcmp(escape, "%/@", 3) == 0 || std::memcmp(escape, "%/C", 3) == 0 ||
             std::memcmp(escape, "%/E", 3) == 0))
            joliet = sector;
    }
    if (!primary)
        throw ImageFault("no ISO 9660 volume");
    // Block numbers are multiplied by kSector throughout, so another block size would put every
    // offset wrong.
    if (le16(primary->data() + 128) != kSector)
        throw ImageFault("an ISO 9660 block size of " + std::to_string(le16(primary->data() + 128)) +
                         " bytes (only 2048 is read)");
    // A Joliet descriptor has a root record of its own, so this chooses the tree to walk as well
    // as the kind of names.
    const std::vector<std::byte>& descriptor = joliet ? *joliet : *primary;
    const std::byte* rootRecord = descriptor.data() + 156;

    // The root is node 0 and its own parent; pathOf() stops at it.
    nodes_.push_back(IsoNode{"", EntryKind::folder, 0, {}, {}, 0, false});
    std::deque<PendingFolder> pending;
    pending.push_back({0, std::uint64_t{le32(rootRecord + 2)} * kSector, le32(rootRecord + 10), false});
    std::set<std::uint64_t> visited;
    std::uint64_t folderBytesRead = 0;
    bool rockRidge = false;
    bool relocations = false;
    std::size_t suspSkip = 0;

    auto continuation = [&](std::uint32_t block, std::uint32_t offset, std::uint32_t length) {
        // Computed in 64 bits, so that a large block number cannot wrap around and pass the test
        // below.
        const std::uint64_t at = std::uint64_t{block} * kSector + offset;
        if (length > kSector || at + length > dataBytes)
            throw ImageFault("a Rock Ridge continuation area lies past the end of the image");
        std::vector<std::byte> area(length);
        read(at, area);
        return area;
    };

    while (!pending.empty()) {
        PendingFolder folder = pending.front();
        pending.pop_front();
        // Named only for a fault: a path costs its depth, and a deep tree has many folders.
        const auto where = [&] {
            return folder.node == 0 ? std::string("the root folder")
                                    : "folder " + pathOf(nodes_[folder.node]);
        };
        // Keyed by position, so a loop ends at its second visit. Two separate records that point
        // to one folder are refused as well.
        if (!visited.insert(folder.offset).second)
            throw ImageFault("the folders loop: " + where() + " is reached twice");
        // The first test keeps the subtraction in the second from wrapping below zero.
        if (folder.offset >= dataBytes || dataBytes - folder.offset < folder.bytes)
            throw ImageFault(where() + " lies past the end of the image");
        if (folder.sizeFromDot) {
            read(folder.offset, sector);
            // The record that led here gives only the position of a relocated folder. A first
            // record too short to be valid makes the folder count as empty.
            folder.bytes = std::to_integer<unsigned>(sector[0]) >= 34 ? le32(sector.data() + 10) : 0;
            if (dataBytes - folder.offset < folder.bytes)
                throw ImageFault(where() + " lies past the end of the image");
        }
        if (folder.bytes > kMaxFolderBytes || (folderBytesRead += folder.bytes) > kMaxAllFolderBytes)
            throw ImageFault(where() + " is too large");
        std::vector<std::byte> records(static_cast<std::size_t>(folder.bytes));
        read(folder.offset, records);

        bool continuesExtent = false;
        for (std::size_t at = 0; at < records.size();) {
            const std::size_t length = std::to_integer<std::size_t>(records[at]);
            // A record may not cross a sector boundary. At byte 2000 the limit is 2048, or the end
            // of the folder if that comes sooner.
            const std::size_t sectorEnd = std::min<std::size_t>((at / kSector + 1) * kSector, records.size());
            // A zero length means that the rest of the sector is padding; the next record starts
            // in the next sector.
            if (length == 0) {
                at = sectorEnd;
                continue;
            }
            const std::byte* record = records.data() + at;
            // The name length is read only if the fixed 33 bytes fit in the sector. Otherwise 0
            // stands in, and the test below refuses the record whatever its length.
            const std::size_t nameLength =
                at + 33 <= sectorEnd ? std::to_integer<std::size_t>(record[32]) : 0;
            if (length < 34 || at + length > sectorEnd || 33 + nameLength > length)
                throw ImageFault(where() + " holds a broken directory record");
            // Moves on before any of the skips below, so that each `continue` reaches the next
            // record.
            at += length;
            const std::span<const std::byte> rawName(record + 33, nameLength);
            // A padding byte follows a name of even length, so that the system use area starts at
            // an even offset: 8 name bytes give 42, 7 give 40.
            const std::size_t systemUseStart = 33 + nameLength + (nameLength % 2 == 0 ? 1 : 0);
            std::span<const std::byte> systemUse;
            if (systemUseStart < length)
                systemUse = std::span<const std::byte>(record + systemUseStart, length - systemUseStart);
            // The single bytes 0 and 1 stand for "." and "..". The root's "." comes before the
            // named entries, so Rock Ridge is settled for the whole volume before the first name
            // is read.
            if (nameLength == 1 && (rawName[0] == std::byte{0} || rawName[0] == std::byte{1})) {
                if (folder.node == 0 && rawName[0] == std::byte{0} && !joliet)
                    rockRidge = findSuspStart(systemUse, suspSkip);
                continue;
            }
            const unsigned flags = std::to_integer<unsigned>(record[25]);
            if (flags & 0x04) // an associated file: a resource fork, not a file of its own
                continue;
            // Extended attributes, counted in sectors by byte 1, come before the data: block 100
            // with one such sector starts at 101 * 2048 = 206848.
            const std::uint64_t extentOffset =
                (std::uint64_t{le32(record + 2)} + std::to_integer<unsigned>(record[1])) * kSector;
            const std::uint64_t bytes = le32(record + 10);

            std::string name = joliet ? jolietName(rawName) : plainName(rawName);
            std::optional<std::uint32_t> childAt;
            if (rockRidge) {
                const RockRidgeRecord rr = readRockRidge(
                    systemUse.size() > suspSkip ? systemUse.subspan(suspSkip) : std::span<const std::byte>(),
                    continuation);
                // A relocated folder enters the tree through the record that carries childAt.
                // Taking this one too would reach the folder twice and fail as a loop.
                if (rr.relocated)
                    continue;
                if (rr.name)
                    name = *rr.name;
                childAt = rr.childAt;
                relocations = relocations || childAt.has_value();
            }
            // A childAt record stands for a folder even when its own flags do not say so.
            const bool isFolder = (flags & 0x02) != 0 || childAt.has_value();
            IsoNode& parent = nodes_[folder.node];
            // A file too large for one 32-bit size spans several records of the same name, with
            // flag 0x80 set on those that have a successor. Sizes of 4294965248 and 1000000 add up
            // to one file of 4295965248 bytes.
            if (continuesExtent && !parent.children.empty() && nodes_[parent.children.back()].name == name &&
                !isFolder) {
                IsoNode& file = nodes_[parent.children.back()];
                if (bytes > 0 && (extentOffset >= dataBytes || dataBytes - extentOffset < bytes))
                    throw ImageFault(pathOf(file) + " lies past the end of the image");
                file.extents.push_back({extentOffset, bytes});
                file.size += bytes;
                continuesExtent = (flags & 0x80) != 0;
                continue;
            }
            continuesExtent = (flags & 0x80) != 0 && !isFolder;
            // Skipping a folder here drops everything below it too, since it is never queued.
            if (!usableName(name))
                continue;
            if (nodes_.size() >= kMaxNodes)
                throw ImageFault("more than " + std::to_string(kMaxNodes) + " entries");
            IsoNode node;
            node.name = std::move(name);
            node.parent = folder.node;
            node.kind = isFolder ? EntryKind::folder : EntryKind::file;
            // A nonzero unit size or gap size means that the data is not one continuous run.
            node.interleaved = record[26] != std::byte{0} || record[27] != std::byte{0};
            const std::uint32_t index = static_cast<std::uint32_t>(nodes_.size());
            if (isFolder) {
                // The queue may hold this index before the node exists, because the node is
                // appended before the next folder is taken out.
                if (childAt)
                    pending.push_back({index, std::uint64_t{*childAt} * kSector, 0, true});
                else
                    pending.push_back({index, extentOffset, bytes, false});
            } else {
                node.size = bytes;
                node.extents.push_back({extentOffset, bytes});
            }
            nodes_.push_back(std::move(node));
            // Looks the parent up again: the append may have moved the nodes, which leaves the
            // `parent` reference dangling.
            nodes_[folder.node].children.push_back(index);
            const IsoNode& added = nodes_.back();
            // An empty file may carry any position, as no data is read from it.
            if (!isFolder && bytes > 0 && (extentOffset >= dataBytes || dataBytes - extentOffset < bytes))
                throw ImageFault(pathOf(added) + " lies past the end of the image");
        }
    }

    // The folder that held the moved folders is left empty by the moves: not a folder of the disc.
    if (relocations)
        std::erase_if(nodes_.front().children, [&](std::uint32_t child) {
            // Only unlinks the folder from the root. Its node stays in nodes_, so the other
            // indices remain valid.
            const IsoNode& node = nodes_[child];
            return node.kind == EntryKind::folder && node.children.empty() &&
                   (node.name == "rr_moved" || node.name == ".rr_moved");
        });
    for (IsoNode& folder : nodes_) {
        auto byName = [&](std::uint32_t a, std::uint32_t b) { return nodes_[a].name < nodes_[b].name; };
        // Must be stable: equal names keep their order on the disc, which lets the step below keep
        // the first.
        std::stable_sort(folder.children.begin(), folder.children.end(), byName);
        // Two records of one name (a damaged or odd image): the first one stands.
        folder.children.erase(
            std::unique(folder.children.begin(), folder.children.end(),
                        [&](std::uint32_t a, std::uint32_t b) { return nodes_[a].name == nodes_[b].name; }),
            folder.children.end());
    }
}

const IsoNode* IsoVolume::exactChild(const IsoNode& folder, std::string_view name) const {
    const auto it = std::lower_bound(
        folder.children.begin(), folder.children.end(), name,
        [&](std::uint32_t child, std::string_view wanted) { return nodes_[child].name < wanted; });
    return it == folder.children.end() || nodes_[*it].name != name ? nullptr : &nodes_[*it];
}

// The empty path is the root. A path that goes on below a file finds nothing, and one slash at the
// end is tolerated: "A/" finds the same node as "A".
const IsoNode* IsoVolume::find(std::string_view path) const {
    const IsoNode* at = &nodes_.front();
    while (at && !path.empty()) {
        const std::size_t slash = std::min(path.find('/'), path.size());
        at = at->kind == EntryKind::folder ? exactChild(*at, path.substr(0, slash)) : nullptr;
        path.remove_prefix(std::min(slash + 1, path.size()));
    }
    return at;
}

const IsoNode* IsoVolume::findChild(const IsoNode& folder, std::string_view name) const {
    if (const IsoNode* exact = exactChild(folder, name))
        return exact;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // Goes in byte order, so "readme" finds "README" before "ReadMe" when a folder holds both.
    for (const std::uint32_t child : folder.children) {
        const std::string& candidate = nodes_[child].name;
        if (candidate.size() == name.size() &&
            std::equal(candidate.begin(), candidate.end(), name.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return &nodes_[child];
    }
    return nullptr;
}

// Climbs by parent index and compares addresses with the root, so it collects the names backwards
// and joins them in reverse. The root itself gives an empty path.
std::string IsoVolume::pathOf(const IsoNode& node) const {
    std::vector<const std::string*> parts;
    for (const IsoNode* at = &node; at != &nodes_.front(); at = &nodes_[at->parent])
        parts.push_back(&at->name);
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        path = joinMediumPath(path, **it);
    return path;
}

} // namespace common::medium
