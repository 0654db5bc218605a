/*
 * Opens a disc image as a Medium. The file's extension, and any sheet beside it, decide how a
 * Layout of open files and tracks is built. The medium then takes the first track that is not
 * audio, reads an ISO 9660 volume through that track's payload, and answers names, listings and
 * file reads from the volume's nodes. Audio tracks are served straight from the layout. File
 * readers keep references into the medium, so it must outlive them.
 */
#include "common/medium/disc_image.h"

#include "common/cdpath.h"
#include "common/files.h"
#include "common/medium/ccd_sheet.h"
#include "common/medium/cue_sheet.h"
#include "common/medium/image_fault.h"
#include "common/medium/image_file.h"
#include "common/medium/iso9660.h"
#include "common/medium/nrg_trailer.h"
#include "common/medium/sector_source.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace common::medium {
namespace {

constexpr std::uintmax_t kMaxSheetBytes = 1u << 20;

std::string lowerExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return ext;
}

// The error names the sheet's own path, which can differ from the file the user chose, as when an
// .img leads to its .ccd.
std::string readSheet(const fs::path& path) {
    FileBytes sheet = common::readWholeFile(path, kMaxSheetBytes);
    if (!sheet)
        throw MediumError(path.string() + ": " + describe(sheet, kMaxSheetBytes));
    // The move is spelled out because returning a member of a local would otherwise copy the
    // string.
    return std::move(sheet.bytes);
}

// A file a sheet names: as written beside the sheet, else by its last part in any letter
// case there (sheets written on Windows carry its separators and drive letters).
fs::path findSheetFile(const fs::path& sheet, const std::string& name) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const fs::path folder = sheet.parent_path().empty() ? fs::path(".") : sheet.parent_path();
    std::error_code ec;
    const fs::path written = folder / name;
    if (fs::is_regular_file(written, ec))
        return written;
    // Both separators count on every platform: "C:\rips\Game.BIN" is cut to "Game.BIN", which can
    // then match game.bin beside the sheet.
    const std::size_t lastSeparator = name.find_last_of("/\\");
    const std::string base = lastSeparator == std::string::npos ? name : name.substr(lastSeparator + 1);
    if (!base.empty())
        if (fs::path found = findEntryNoCase(folder, base); !found.empty() && fs::is_regular_file(found, ec))
            return found;
    return {};
}

// Track::file is an index into files. The ImageFile objects sit behind pointers, so their
// addresses stay the same when a Layout is moved.
struct Layout {
    std::vector<std::unique_ptr<ImageFile>> files;
    std::vector<Track> tracks;
};

// Tells whether a cue sheet really refers to the given file, since sharing a base name does not
// prove it. fs::equivalent compares the files themselves, so different spellings of one path still
// match.
bool sheetNames(const fs::path& cue, const fs::path& file) {
    try {
        for (const CueFile& named : parseCueSheet(readSheet(cue)).files)
            if (const fs::path found = findSheetFile(cue, named.name);
                !found.empty() && fs::equivalent(found, file))
                return true;
    } catch (const std::exception&) {
        // A sheet that cannot be read leaves the bin to be read alone.
    }
    return false;
}

Layout cueLayout(const fs::path& image) {
    const CueSheet sheet = parseCueSheet(readSheet(image));
    Layout layout;
    std::vector<std::uint64_t> sizes;
    // Files and sizes are filled in the sheet's order, which is the order CueTrack::file counts
    // in.
    for (const CueFile& file : sheet.files) {
        const fs::path found = findSheetFile(image, file.name);
        if (found.empty())
            throw ImageFault("the file \"" + file.name + "\" it names is missing");
        layout.files.push_back(std::make_unique<ImageFile>(found));
        sizes.push_back(layout.files.back()->size());
    }
    layout.tracks = cueTracks(sheet, sizes);
    return layout;
}

// Swaps the last extension alone, so "disc.v1.img" looks for "disc.v1.ccd", in any letter case.
// The callers take an empty path to mean there is none.
fs::path sibling(const fs::path& path, const char* extension) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    return findEntryNoCase(folder, path.stem().string() + extension);
}

Layout ccdLayout(const fs::path& ccd, const fs::path& img) {
    Layout layout;
    // The image is opened first because the sheet parser needs its size to limit the tracks. The
    // modes the sheet gives are provisional until takeModeFromSectors has gone over each track.
    layout.files.push_back(std::make_unique<ImageFile>(img));
    layout.tracks = parseCcdSheet(readSheet(ccd), layout.files.back()->size());
    for (Track& track : layout.tracks)
        takeModeFromSectors(*layout.files.back(), track);
    return layout;
}

// The order of the tests matters. An .img prefers a .ccd of the same name, then a .cue that names
// it, and is read alone when it has neither. A fault in the .ccd is reported, while an unreadable
// .cue is passed over.
Layout imageLayout(const fs::path& image) {
    const std::string ext = lowerExtension(image);
    if (ext == ".cue")
        return cueLayout(image);
    if (ext == ".ccd") {
        const fs::path img = sibling(image, ".img");
        if (img.empty())
            throw ImageFault("no " + image.stem().string() + ".img beside it");
        return ccdLayout(image, img);
    }
    if (ext == ".img")
        if (const fs::path ccd = sibling(image, ".ccd"); !ccd.empty())
            return ccdLayout(ccd, image);
    // A bin chosen in place of its sheet: the sheet knows the audio tracks and the modes.
    if (ext == ".bin" || ext == ".img")
        if (const fs::path cue = sibling(image, ".cue"); !cue.empty() && sheetNames(cue, image))
            return cueLayout(cue);
    Layout layout;
    layout.files.push_back(std::make_unique<ImageFile>(image));
    if (ext == ".nrg") {
        layout.tracks = readNrgTracks(*layout.files.back());
        for (Track& track : layout.tracks)
            takeModeFromSectors(*layout.files.back(), track);
    } else {
        layout.tracks.push_back(bareImageTrack(*layout.files.back()));
    }
    return layout;
}

// Reads one file of the volume as a single stream across its extents. extent_ and within_ mark the
// position: the current extent and the bytes already taken from it.
class IsoReader final : public FileReader {
  public:
    IsoReader(const ImageFile& file, const Track& track, const IsoNode& node)
        : file_(file), track_(track), extents_(node.extents), size_(node.size) {}
    std::uint64_t size() const override { return size_; }
    std::size_t read(std::span<std::byte> buffer) override {
        // Must come before the end test: a finished or empty extent would otherwise give a read of
        // 0 bytes, which means the end of the file.
        skipFinishedExtents();
        if (extent_ == extents_.size() || buffer.empty())
            return 0;
        const Extent& extent = extents_[extent_];
        // One call stays within one extent, so a caller has to loop. With extents of 4096 and 1000
        // bytes and a buffer of 8192, the calls return 4096, 1000 and 0.
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), extent.bytes - within_));
        readTrackPayload(file_, track_, extent.offset + within_, buffer.first(n));
        within_ += n;
        return n;
    }

    // Hands over the unread rest as a plain byte range of the image file, which works when the
    // track's sectors are bare 2048-byte payload in stored order and at most one extent is left.
    // Any other case gives nothing and leaves the rest to read().
    std::optional<PlainRest> takePlainRest() override {
        const bool cooked =
            track_.format == SectorFormat::cooked && track_.stride == 2048 && !track_.swapBytes;
        skipFinishedExtents();
        if (!cooked || extents_.size() - extent_ > 1)
            return std::nullopt;
        PlainRest rest;
        rest.fd = file_.descriptor();
        if (extent_ < extents_.size()) {
            const Extent& extent = extents_[extent_];
            // Payload and file offsets differ here by the track's start alone. With the track at
            // 0, the extent at 40960 and 2048 bytes read, the rest begins at 43008.
            rest.offset = track_.start + extent.offset + within_;
            rest.bytes = extent.bytes - within_;
            // Marks the range as consumed, so a later read() returns 0 instead of giving the same
            // bytes twice.
            within_ = extent.bytes;
        }
        return rest;
    }

  private:
    void skipFinishedExtents() {
        // A loop and not a single test, because extents of zero bytes may follow one another.
        while (extent_ < extents_.size() && within_ == extents_[extent_].bytes) {
            ++extent_;
            within_ = 0;
        }
    }

    // These three refer to objects the DiscImage holds, so a reader must not be used after its
    // medium is gone.
    const ImageFile& file_;
    const Track& track_;
    const std::vector<Extent>& extents_;
    std::uint64_t size_;
    std::size_t extent_ = 0;
    std::uint64_t within_ = 0;
};

class DiscImage final : public Medium {
  public:
    DiscImage(fs::path origin, Layout layout) : origin_(std::move(origin)), layout_(std::move(layout)) {
        const auto data = std::find_if(layout_.tracks.begin(), layout_.tracks.end(),
                                       [](const Track& t) { return t.format != SectorFormat::audio; });
        if (data == layout_.tracks.end())
            throw ImageFault("no data track");
        dataTrack_ = *data;
        const ImageFile& file = *layout_.files.at(dataTrack_.file);
        // The volume sees the data track as one run of payload bytes from offset 0; the callback
        // turns each request into reads of the track's sectors. dataTrack_ has to be set before
        // this.
        volume_.emplace(trackPayloadBytes(dataTrack_),
                        [&](std::uint64_t offset, std::span<std::byte> buffer) {
                            readTrackPayload(file, dataTrack_, offset, buffer);
                        });
    }

    const fs::path& origin() const override { return origin_; }

    std::optional<std::string> resolve(std::string_view dataName) const override {
        const std::optional<std::vector<std::string>> parts = dataNameParts(dataName);
        if (!parts)
            return std::nullopt;
        const IsoNode* at = &volume_->root();
        for (const std::string& part : *parts) {
            // A part that follows a file, not a folder, finds nothing. A name without parts
            // resolves to the root.
            at = at->kind == EntryKind::folder ? volume_->findChild(*at, part) : nullptr;
            if (!at)
                return std::nullopt;
        }
        return volume_->pathOf(*at);
    }

    std::optional<Entry> entry(std::string_view path) const override {
        const IsoNode* node = volume_->find(path);
        if (!node)
            return std::nullopt;
        // Folders report a size of 0, here and in list(), whatever their node holds.
        return Entry{node->name, node->kind, node->kind == EntryKind::file ? node->size : 0};
    }

    std::vector<Entry> list(std::string_view folder) const override {
        const IsoNode* node = volume_->find(folder);
        if (!node || node->kind != EntryKind::folder)
            throw MediumError(origin_.string() + ": " + std::string(folder) + " is not a folder");
        std::vector<Entry> entries;
        entries.reserve(node->children.size());
        for (const std::uint32_t index : node->children) {
            const IsoNode& child = volume_->node(index);
            entries.push_back(Entry{child.name, child.kind, child.kind == EntryKind::file ? child.size : 0});
        }
        return entries;
    }

    std::unique_ptr<FileReader> open(std::string_view path) const override {
        const IsoNode* node = volume_->find(path);
        if (!node)
            throw MediumError(origin_.string() + ": no file " + std::string(path));
        if (node->kind != EntryKind::file)
            throw MediumError(origin_.string() + ": " + std::string(path) + " is a folder, not a file");
        // IsoReader takes each extent as one unbroken run, which does not hold for interleaved
        // data.
        if (node->interleaved)
            throw MediumError(origin_.string() + ": " + std::string(path) +
                              " is stored interleaved, which is not read");
        return std::make_unique<IsoReader>(*layout_.files.at(dataTrack_.file), dataTrack_, *node);
    }

    std::vector<AudioTrack> audioTracks() const override {
        std::vector<AudioTrack> tracks;
        for (const Track& track : layout_.tracks)
            if (track.format == SectorFormat::audio)
                tracks.push_back(AudioTrack{track.number, track.preEmphasis, trackPayloadBytes(track)});
        return tracks;
    }

    std::unique_ptr<FileReader> openAudio(int trackNumber) const override {
        for (const Track& track : layout_.tracks)
            if (track.number == trackNumber && track.format == SectorFormat::audio)
                return openTrackSamples(*layout_.files.at(track.file), track);
        // A number that is unknown or belongs to a data track is left to the base class.
        return Medium::openAudio(trackNumber);
    }

  private:
    fs::path origin_;
    Layout layout_;
    Track dataTrack_;
    // Declared last so that it is destroyed first, while the files and the track it reads through
    // still exist.
    std::optional<IsoVolume> volume_;
};

} // namespace

std::unique_ptr<Medium> openDiscImage(const fs::path& image) {
    // Covers both building the layout and opening the volume, so an ImageFault from either reaches
    // the caller as a MediumError that starts with the chosen path.
    try {
        return std::make_unique<DiscImage>(image, imageLayout(image));
    } catch (const ImageFault& fault) {
        throw MediumError(image.string() + ": " + fault.what());
    }
}

} // namespace common::medium
