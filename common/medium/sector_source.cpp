/*
 * Presents a track as a continuous run of payload bytes, whatever surrounds each sector in the
 * file. readTrackPayload() does the mapping: tracks whose sectors are pure payload are read
 * straight into the caller's buffer, others go through a temporary buffer where headers are
 * checked and stripped. The sample reader is a cursor on top of it. The two detection functions
 * look at the first sectors to settle a track's format, which has to be right before any payload
 * is read.
 */
#include "common/medium/sector_source.h"

#include "common/medium/image_fault.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace common::medium {
namespace {

// The 12 bytes that open a raw data sector; the address and mode byte follow.
constexpr std::array<unsigned char, 12> kSync{0x00, 0xff, 0xff, 0xff, 0xff, 0xff,
                                              0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
// Bounds the temporary buffer: 32 sectors of 2352 bytes take 75264 bytes, however large the
// caller's buffer is.
constexpr std::uint32_t kRawChunkSectors = 32;

// Mode 1 data follows 12 sync and 4 header bytes; mode 2 adds an 8-byte subheader. The 2336-byte
// form starts at that subheader, hence 8.
std::uint32_t payloadOffset(SectorFormat format) {
    switch (format) {
    case SectorFormat::mode1Raw:
        return 16;
    case SectorFormat::mode2Raw:
        return 24;
    case SectorFormat::mode2Form1:
        return 8;
    case SectorFormat::audio:
    case SectorFormat::cooked:
        break;
    }
    return 0;
}

// Raw data sectors carry their mode; a sector of another mode than the track's would hand
// the directory reader bytes that are not the data.
void checkMode(const ImageFile& file, const Track& track, std::uint64_t sector, const std::byte* raw) {
    // The mode is the header's last byte, at 15. The submode is the third subheader byte, at 16 +
    // 2 = 18 in a raw sector and at 2 where the subheader comes first; its bit 0x20 marks form 2.
    auto byte = [&](std::size_t at) { return std::to_integer<unsigned>(raw[at]); };
    std::string fault;
    if (track.format == SectorFormat::mode1Raw && byte(15) != 1)
        fault = "is not mode 1 (mode byte " + std::to_string(byte(15)) + ")";
    else if (track.format == SectorFormat::mode2Raw && byte(15) != 2)
        fault = "is not mode 2 (mode byte " + std::to_string(byte(15)) + ")";
    else if (track.format == SectorFormat::mode2Raw && (byte(18) & 0x20) != 0)
        fault = "is mode 2 form 2, not form 1";
    else if (track.format == SectorFormat::mode2Form1 && (byte(2) & 0x20) != 0)
        fault = "is mode 2 form 2, not form 1";
    if (!fault.empty())
        throw MediumError(file.name() + ": sector " + std::to_string(sector) + " of track " +
                          std::to_string(track.number) + " " + fault);
}

// The standard identifier follows the descriptor's type byte. A file too short for it gives false
// rather than a failed read, so callers can probe one layout after another.
bool holdsVolumeDescriptor(const ImageFile& file, std::uint64_t offset) {
    if (offset + 6 > file.size())
        return false;
    std::array<std::byte, 6> head{};
    file.readAt(offset, head);
    return std::memcmp(head.data() + 1, "CD001", 5) == 0;
}

} // namespace

std::uint64_t trackPayloadBytes(const Track& track) {
    return track.sectors * payloadBytes(track.format);
}

void readTrackPayload(const ImageFile& file, const Track& track, std::uint64_t offset,
                      std::span<std::byte> buffer) {
    const std::uint64_t sectorBytes = payloadBytes(track.format);
    // Compares with what is left after `offset` rather than adding the two, so huge values cannot
    // wrap past the check.
    if (offset > trackPayloadBytes(track) || buffer.size() > trackPayloadBytes(track) - offset)
        throw MediumError(file.name() + ": a read past the end of track " + std::to_string(track.number));
    if (buffer.empty())
        return;
    // Sectors here hold nothing but payload, so offsets map one to one. The raw data formats are
    // excluded by name, so they always reach checkMode().
    if (track.stride == sectorBytes && track.format != SectorFormat::mode1Raw &&
        track.format != SectorFormat::mode2Raw) {
        file.readAt(track.start + offset, buffer);
        // Pairs are aligned to the track, not to the buffer: at offset 3 swapping starts with
        // buffer[1]. A pair needs both its bytes in the buffer, so reads of a swapped track should
        // start and end on even offsets.
        if (track.swapBytes)
            for (std::size_t i = (offset & 1); i + 1 < buffer.size(); i += 2)
                std::swap(buffer[i], buffer[i + 1]);
        return;
    }
    const std::uint32_t skip = payloadOffset(track.format);
    std::vector<std::byte> raw;
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::uint64_t at = offset + filled;
        const std::uint64_t sector = at / sectorBytes;
        const std::uint64_t within = at % sectorBytes;
        // Rounds up to whole sectors. For 3000 bytes from offset 2000 with 2048 a sector, (2000 +
        // 3000 + 2047) / 2048 = 3 sectors, which yield 48, 2048 and 904 bytes.
        const std::uint64_t wanted = (within + (buffer.size() - filled) + sectorBytes - 1) / sectorBytes;
        const std::uint32_t count =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, kRawChunkSectors));
        raw.resize(static_cast<std::size_t>(count) * track.stride);
        // Sectors are read whole even when only part of one is wanted, since the check needs their
        // headers.
        file.readAt(track.start + sector * track.stride, raw);
        for (std::uint32_t i = 0; i < count && filled < buffer.size(); ++i) {
            const std::byte* sectorStart = raw.data() + static_cast<std::size_t>(i) * track.stride;
            // Checked before its bytes are copied; when this throws, the buffer may already hold
            // data from earlier sectors.
            if (track.format != SectorFormat::audio)
                checkMode(file, track, sector + i, sectorStart);
            // Only the first sector of the read can start in the middle; later rounds begin on a
            // sector boundary, where `within` is 0.
            const std::size_t from = i == 0 ? static_cast<std::size_t>(within) : 0;
            const std::size_t n = std::min<std::size_t>(sectorBytes - from, buffer.size() - filled);
            std::memcpy(buffer.data() + filled, sectorStart + skip + from, n);
            // Must run before `filled` moves on, because the parity is that of this piece's first
            // byte. Audio sectors have an even size, so no pair spans two of them.
            if (track.swapBytes)
                for (std::size_t k = ((offset + filled) & 1); k + 1 < n; k += 2)
                    std::swap(buffer[filled + k], buffer[filled + k + 1]);
            filled += n;
        }
    }
}

namespace {

// Keeps a reference to the image file, which must outlive the reader, but its own copy of the
// track. It leaves takePlainRest() at its default, so the samples pass through read() and any
// swapping is applied.
class SamplesReader final : public FileReader {
  public:
    SamplesReader(const ImageFile& file, const Track& track) : file_(file), track_(track) {}
    std::uint64_t size() const override { return trackPayloadBytes(track_); }
    std::size_t read(std::span<std::byte> buffer) override {
        // Whole sample pairs, so that a swapped file is never cut inside a sample.
        const std::uint64_t left = size() - done_;
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left));
        // A request for 5 bytes returns 4. A request for 1 is left alone, as rounding it to 0
        // would look like the end of the track.
        if (n > 1 && n < left)
            n &= ~std::size_t{1};
        if (n == 0)
            return 0;
        readTrackPayload(file_, track_, done_, buffer.first(n));
        // Advanced only after the read succeeded, so a throw leaves the position where it was.
        done_ += n;
        return n;
    }

  private:
    const ImageFile& file_;
    Track track_;
    std::uint64_t done_ = 0;
};

} // namespace

std::unique_ptr<FileReader> openTrackSamples(const ImageFile& file, const Track& track) {
    return std::make_unique<SamplesReader>(file, track);
}

void takeModeFromSectors(const ImageFile& file, Track& track) {
    // Other formats carry no mode byte at 15, and an empty track or one starting too near the
    // file's end has no header to look at.
    if ((track.format != SectorFormat::mode1Raw && track.format != SectorFormat::mode2Raw) ||
        track.sectors == 0 || track.start + 16 > file.size())
        return;
    std::array<std::byte, 16> head{};
    file.readAt(track.start, head);
    // Without the sync pattern byte 15 means nothing, so the format already set is kept. The same
    // holds for a mode other than 1 or 2. The stride is not changed in either case.
    if (std::memcmp(head.data(), kSync.data(), kSync.size()) != 0)
        return;
    const unsigned mode = std::to_integer<unsigned>(head[15]);
    if (mode == 1)
        track.format = SectorFormat::mode1Raw;
    else if (mode == 2)
        track.format = SectorFormat::mode2Raw;
}

// Tries raw sectors first, then cooked ones, then the 2336-byte form. A partial sector at the
// file's end is not counted.
Track bareImageTrack(const ImageFile& file) {
    Track track;
    track.number = 1;
    std::array<std::byte, 16> head{};
    if (file.size() >= 2352) {
        file.readAt(0, head);
        // A sync pattern decides the matter: the mode byte then either sets the format or is
        // refused, and the other layouts are not tried.
        if (std::memcmp(head.data(), kSync.data(), kSync.size()) == 0) {
            const unsigned mode = std::to_integer<unsigned>(head[15]);
            if (mode != 1 && mode != 2)
                throw ImageFault("raw sector 0 has mode byte " + std::to_string(mode) + ", not 1 or 2");
            track.format = mode == 1 ? SectorFormat::mode1Raw : SectorFormat::mode2Raw;
            track.stride = 2352;
            track.sectors = file.size() / 2352;
            return track;
        }
    }
    // ISO 9660 descriptors begin at sector 16, here byte 32768. The track's defaults already
    // describe cooked sectors from offset 0.
    if (holdsVolumeDescriptor(file, 16 * 2048)) {
        track.sectors = file.size() / 2048;
        return track;
    }
    // The same sector in the 2336-byte form, past its 8-byte subheader: 16 * 2336 + 8 = 37384.
    if (holdsVolumeDescriptor(file, 16 * 2336 + 8)) {
        track.format = SectorFormat::mode2Form1;
        track.stride = 2336;
        track.sectors = file.size() / 2336;
        return track;
    }
    throw ImageFault("no ISO 9660 volume");
}

} // namespace common::medium
