/*
 * Turns the trailer of a Nero image into a track list by reading the file from its end backwards.
 * The last 12 bytes tell which trailer it is and where the chunk list begins; that list is loaded
 * in one read and walked chunk by chunk. Offsets and lengths found on the way are compared with
 * what the file or the list holds before they are used. Disc-at-once and track-at-once entries are
 * laid out differently but end in the same Track, whose format and stride describeSectors() fills
 * in.
 */
#include "common/medium/nrg_trailer.h"

#include "common/medium/image_fault.h"

#include <array>
#include <cstring>

namespace common::medium {
namespace {

// The list's size follows from an offset stored in the image, so this bounds the buffer allocated
// for it.
constexpr std::uint64_t kMaxChunkBytes = 1u << 20;

// Big endian, unlike the ISO side: 00 00 08 00 gives 2048. `bytes` may be at most 8, and the
// caller has to know that many are there.
std::uint64_t be(const std::byte* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | std::to_integer<std::uint64_t>(p[i]);
    return value;
}

// A track's sector size and Nero's mode code as this reader stores them.
bool describeSectors(std::uint64_t size, unsigned mode, Track& track) {
    // 2448 shares the formats of 2352 and differs only in stride, so readers step over the 96
    // extra bytes after each sector.
    switch (size) {
    case 2048:
        track.format = SectorFormat::cooked;
        break;
    case 2336:
        track.format = SectorFormat::mode2Form1;
        break;
    case 2352:
    case 2448:
        // 7 and 16: audio; raw data otherwise, its mode told by the sectors' own mode byte.
        track.format = mode == 7 || mode == 16   ? SectorFormat::audio
                       : mode == 6 || mode == 17 ? SectorFormat::mode2Raw
                                                 : SectorFormat::mode1Raw;
        break;
    default:
        return false;
    }
    // One of the five sizes above, so it fits and is never zero; readNrgTracks() divides by it.
    track.stride = static_cast<std::uint32_t>(size);
    return true;
}

} // namespace

std::vector<Track> readNrgTracks(const ImageFile& file) {
    std::array<std::byte, 12> tail{};
    if (file.size() < tail.size())
        throw ImageFault("too short for a Nero image");
    file.readAt(file.size() - tail.size(), tail);
    std::uint64_t chunksAt = 0;
    std::uint64_t chunksEnd = 0;
    bool wide = false;
    // NER5 is followed by an 8-byte offset and fills the whole tail; NERO has a 4-byte offset and
    // starts 4 bytes later. In a file of 1000 bytes they sit at 988 and 992, which is also where
    // the chunk list must end.
    if (std::memcmp(tail.data(), "NER5", 4) == 0) {
        chunksAt = be(tail.data() + 4, 8);
        chunksEnd = file.size() - 12;
        wide = true;
    } else if (std::memcmp(tail.data() + 4, "NERO", 4) == 0) {
        chunksAt = be(tail.data() + 8, 4);
        chunksEnd = file.size() - 8;
    } else {
        throw ImageFault("no Nero trailer (NER5 or NERO) at the end");
    }
    // The first test keeps the subtraction in the second from wrapping round.
    if (chunksAt > chunksEnd || chunksEnd - chunksAt > kMaxChunkBytes)
        throw ImageFault("the Nero trailer points outside the image");
    std::vector<std::byte> chunks(static_cast<std::size_t>(chunksEnd - chunksAt));
    file.readAt(chunksAt, chunks);

    std::vector<Track> tracks;
    // Each chunk is a 4-byte id, a 4-byte length and a body. Fewer than 8 bytes left end the walk
    // without an error.
    for (std::size_t at = 0; at + 8 <= chunks.size();) {
        const std::byte* head = chunks.data() + at;
        const std::uint64_t length = be(head + 4, 4);
        // The loop condition guarantees at + 8 <= size, so this cannot wrap; adding to `length` is
        // avoided.
        if (length > chunks.size() - at - 8)
            throw ImageFault("a Nero chunk runs past the trailer");
        const std::byte* body = head + 8;
        const std::string id(reinterpret_cast<const char*>(head), 4);
        // Moved on before the body is read, so that `continue` below reaches the next chunk;
        // `head` and `body` still point at this one.
        at += 8 + static_cast<std::size_t>(length);
        if (id == "END!")
            break;
        const bool dao = id == "DAOX" || id == "DAOI";
        const bool tao = id == "ETN2" || id == "ETNF";
        if (!dao && !tao)
            continue;
        const bool wideEntries = id == "DAOX" || id == "ETN2";
        // Only disc-at-once chunks must agree with the trailer; a track-at-once chunk takes its
        // field width from its own id.
        if (wideEntries != wide && dao)
            throw ImageFault("a " + id + " chunk in a " + (wide ? "NER5" : "NERO") + " image");
        const std::size_t first = dao ? 22 : 0;
        // A disc-at-once entry is 18 bytes and three offsets: 18 + 3 * 8 = 42 or 18 + 3 * 4 = 30.
        const std::size_t entry = dao ? (wideEntries ? 42 : 30) : (wideEntries ? 32 : 20);
        if (length < first)
            throw ImageFault("a " + id + " chunk too short for its header");
        // The header check above makes byte 20 readable. It holds the number of the first track,
        // and the entries count up from there.
        int number = dao ? static_cast<int>(std::to_integer<unsigned>(body[20])) : 1;
        // A partial entry at the end is ignored: a DAOI body of 82 bytes holds (82 - 22) / 30 = 2
        // tracks, and so does one of 90.
        for (std::size_t e = first; e + entry <= length; e += entry, ++number) {
            const std::byte* p = body + e;
            Track track;
            track.number = number;
            std::uint64_t start = 0;
            std::uint64_t end = 0;
            std::uint64_t sectorSize = 0;
            unsigned mode = 0;
            if (dao) {
                sectorSize = be(p + 12, 2);
                mode = std::to_integer<unsigned>(p[14]);
                const int width = wideEntries ? 8 : 4;
                start = be(p + 18 + width, width); // INDEX 01; INDEX 00 is the field before
                end = be(p + 18 + 2 * width, width);
            } else {
                const int width = wideEntries ? 8 : 4;
                start = be(p, width);
                // Here the second field is a length, not an end. Should the sum wrap, `end` falls
                // below `start` and the range check below refuses it.
                end = start + be(p + width, width);
                mode = static_cast<unsigned>(be(p + 2 * width, 4));
                // These entries are given no sector size of their own here, so it is derived from
                // the mode.
                sectorSize = mode == 0 ? 2048 : mode == 3 ? 2336 : 2352;
            }
            if (!describeSectors(sectorSize, mode, track))
                throw ImageFault("track " + std::to_string(number) + " has sectors of " +
                                 std::to_string(sectorSize) + " bytes");
            // Track data has to end before the chunk list begins. This also keeps end - start
            // below from wrapping.
            if (start > end || end > chunksAt)
                throw ImageFault("track " + std::to_string(number) + " lies outside the image");
            track.start = start;
            // Rounds down: 5000 bytes of 2048-byte sectors count as 2 sectors.
            track.sectors = (end - start) / track.stride;
            tracks.push_back(track);
            if (tracks.size() > 99)
                throw ImageFault("more than 99 tracks");
        }
        // The first disc-at-once chunk ends the walk, while track-at-once chunks add their tracks
        // to the list one after another.
        if (dao)
            break;
    }
    if (tracks.empty())
        throw ImageFault("the Nero trailer lists no track");
    return tracks;
}

} // namespace common::medium
