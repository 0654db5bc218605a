#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The CD as the programs read it: a folder on disk or a disc image, read-only either way.
// Paths inside a medium ("medium paths") are relative, '/'-separated and spelt as the medium
// spells them; the empty path is the root. Data names as the CD's own files write them
// ("images\fmain.bmp", any letter case) become medium paths through resolve().
//
// Everything a medium holds is untrusted: a reader never trusts a size or a count it reads
// without checking it against what is really there. Const members may be called from
// several threads at once.
namespace common::medium {

// A medium that cannot be opened or read; the message is one line for the user and names
// the file or the image.
class MediumError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class EntryKind { file, folder };

struct Entry {
    std::string name; // the last part of its medium path, as the medium spells it
    EntryKind kind = EntryKind::file;
    std::uint64_t size = 0; // bytes of a file; 0 for a folder
    bool operator==(const Entry&) const = default;
};

// One file opened for reading from its start to its end.
class FileReader {
  public:
    virtual ~FileReader() = default;
    virtual std::uint64_t size() const = 0;
    // Fills up to buffer.size() bytes and returns how many; 0 only at the end. Throws
    // MediumError when the medium cannot be read or ends before the file does.
    virtual std::size_t read(std::span<std::byte> buffer) = 0;

    // Where the rest of the file lies unchanged and in one piece in a file on disk (an
    // extent of a cooked image): a copy may then have the kernel move those bytes. Taking
    // it counts as reading them all. Nothing when the bytes must pass through read().
    struct PlainRest {
        int fd = -1; // open while the medium is
        std::uint64_t offset = 0;
        std::uint64_t bytes = 0;
    };
    virtual std::optional<PlainRest> takePlainRest() { return std::nullopt; }
};

// A CD audio track: 16-bit signed stereo samples at 44.1 kHz, little endian, read from
// its INDEX 01 to its end.
struct AudioTrack {
    int number = 0;           // as the CD numbers it (the data track is 1)
    bool preEmphasis = false; // recorded with pre-emphasis (FLAGS PRE)
    std::uint64_t bytes = 0;
};

class Medium {
  public:
    virtual ~Medium() = default;

    // What the user named: the folder or the image file. Shown in messages and remembered.
    virtual const std::filesystem::path& origin() const = 0;

    // The medium path of a data name: each part matched as written first, then without
    // regard to ASCII case ("IMAGES/FMAIN.BMP" answers "images\fmain.bmp"); '\' and '/'
    // both separate parts. Nothing when a part is missing, and for a name that cannot stay
    // below the root (absolute, a ".." part, a NUL byte).
    virtual std::optional<std::string> resolve(std::string_view dataName) const = 0;

    // The entry at a medium path; nothing when there is none.
    virtual std::optional<Entry> entry(std::string_view path) const = 0;

    // The entries of a folder, in byte order of their names. Throws MediumError when the
    // path is not a folder or cannot be read.
    virtual std::vector<Entry> list(std::string_view folder) const = 0;

    // Opens a file for reading. Throws MediumError when it is not a regular file (a FIFO
    // or a device never is) or cannot be read.
    virtual std::unique_ptr<FileReader> open(std::string_view path) const = 0;

    // The disc's audio tracks in track order; none for a folder.
    virtual std::vector<AudioTrack> audioTracks() const { return {}; }
    // Opens the samples of one of audioTracks(). Throws MediumError.
    virtual std::unique_ptr<FileReader> openAudio(int trackNumber) const;

    // Where the medium path is on disk, for a medium that is a folder: to run or show a
    // file in place. Nothing for an image.
    virtual std::optional<std::filesystem::path> localPath(std::string_view path) const;
};

// Opens a folder, or a disc image by its contents (.iso, .cue, .nrg, .ccd/.img). Throws
// MediumError naming the path and what is wrong with it.
std::unique_ptr<Medium> openMedium(const std::filesystem::path& path);

// True when `path` is a file that openMedium() would take for a disc image, by its name
// (.iso, .cue, .nrg, .ccd, .img, .bin, any case); nothing is read.
bool looksLikeDiscImage(const std::filesystem::path& path);

// The whole file, refused with MediumError when it holds more than `maxBytes`.
std::string readWholeFile(const Medium& medium, std::string_view path, std::uint64_t maxBytes);

// resolve() then readWholeFile(); nothing when the data name does not resolve.
std::optional<std::string> readDataFile(const Medium& medium, std::string_view dataName,
                                        std::uint64_t maxBytes);

// Splits a data name into its parts ('\' and '/' both separate; empty parts and "." are
// dropped); nothing when it cannot stay below the root (absolute, "..", NUL).
std::optional<std::vector<std::string>> dataNameParts(std::string_view dataName);

// "a/b" from parent "a" and name "b"; the name alone below the root.
std::string joinMediumPath(std::string_view parent, std::string_view name);

} // namespace common::medium
