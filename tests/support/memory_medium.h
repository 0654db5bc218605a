/*
 * Serves a small file tree out of a map from path to bytes, so that a test can state the contents
 * of a medium in place. The constructor derives the folders from the file paths, list() and
 * entry() answer from both sets, and resolve() walks down through list() one name at a time. Files
 * and audio samples are read through the same reader, which borrows its bytes from the medium. The
 * public members are filled in by the test before it opens what they describe.
 */
#pragma once

#include "common/medium/medium.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace testsupport {

// A medium held in memory, with no path on disk: what code that must not assume a folder
// is tested against. Files are given by medium path; their folders exist by implication.
class MemoryMedium final : public common::medium::Medium {
  public:
    explicit MemoryMedium(std::map<std::string, std::string> files,
                          std::filesystem::path origin = "memory.iso")
        : files_(std::move(files)), origin_(std::move(origin)) {
        // Each slash ends one folder, so a/b/c.txt adds a and a/b. A folder without a file
        // somewhere below it cannot exist here.
        for (const auto& [path, bytes] : files_)
            for (std::size_t slash = path.find('/'); slash != std::string::npos;
                 slash = path.find('/', slash + 1))
                folders_.insert(path.substr(0, slash));
    }

    // Reads of these paths fail after their first byte, as a damaged image would.
    std::set<std::string> damaged;
    // Tracks and samples are independent of each other: audioTracks() reports the first,
    // openAudio() looks only in the second, so a test that needs both must keep their numbers in
    // step.
    std::vector<common::medium::AudioTrack> tracks;
    std::map<int, std::string> samples;

    const std::filesystem::path& origin() const override { return origin_; }

    // Turns a data name into the path as it is stored, one part per level; nullopt means the name
    // has no valid parts or a level has no match. The other methods compare paths exactly, so
    // names in different case have to come through here first.
    std::optional<std::string> resolve(std::string_view dataName) const override {
        const auto parts = common::medium::dataNameParts(dataName);
        if (!parts)
            return std::nullopt;
        std::string path;
        for (const std::string& part : *parts) {
            std::optional<std::string> match;
            // An exact name wins over one that differs in case, wherever it stands in the list, so
            // the loop does not stop at the first match. With README and readme present, readme
            // gets the second, while ReadMe gets README, which sorts first.
            for (const auto& e : list(path))
                if (e.name == part || (!match && sameNoCase(e.name, part)))
                    match = e.name;
            if (!match)
                return std::nullopt;
            path = common::medium::joinMediumPath(path, *match);
        }
        return path;
    }

    std::optional<common::medium::Entry> entry(std::string_view path) const override {
        const std::string p(path);
        const std::string name = p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
        // The empty path is the root, which is a folder even on a medium without files.
        if (p.empty() || folders_.count(p))
            return common::medium::Entry{name, common::medium::EntryKind::folder, 0};
        if (auto it = files_.find(p); it != files_.end())
            return common::medium::Entry{name, common::medium::EntryKind::file, it->second.size()};
        return std::nullopt;
    }

    std::vector<common::medium::Entry> list(std::string_view folder) const override {
        const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
        if (!folder.empty() && !folders_.count(std::string(folder)))
            throw common::medium::MediumError(origin_.string() + ": " + std::string(folder) +
                                              " is not a folder");
        // The map drops repeats, since a folder turns up once for each file below it, and gives
        // the entries in order of name.
        std::map<std::string, common::medium::Entry> found;
        auto add = [&](const std::string& path) {
            // The prefix ends in a slash, so text/ takes in text/a.txt but neither the folder text
            // itself nor textures/b.txt.
            if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
                return;
            const std::string rest = path.substr(prefix.size());
            const std::string name = rest.substr(0, rest.find('/'));
            // The name is cut at the next slash, so a/b.txt seen from the root gives the folder a.
            // entry() has a value here because the shortened path is a stored file or a folder
            // derived from one.
            found.emplace(name, *entry(prefix + name));
        };
        for (const auto& [path, bytes] : files_)
            add(path);
        for (const auto& path : folders_)
            add(path);
        std::vector<common::medium::Entry> entries;
        for (auto& [name, e] : found)
            entries.push_back(e);
        return entries;
    }

    std::unique_ptr<common::medium::FileReader> open(std::string_view path) const override {
        const auto it = files_.find(std::string(path));
        if (it == files_.end())
            throw common::medium::MediumError(origin_.string() + ": " + std::string(path) + " is not a file");
        // Damage is looked up now, so a path added to damaged later does not affect a reader
        // already open.
        return std::make_unique<BytesReader>(it->second, damaged.count(it->first) > 0, origin_.string());
    }

    std::vector<common::medium::AudioTrack> audioTracks() const override { return tracks; }

    std::unique_ptr<common::medium::FileReader> openAudio(int trackNumber) const override {
        const auto it = samples.find(trackNumber);
        if (it == samples.end())
            return Medium::openAudio(trackNumber);
        return std::make_unique<BytesReader>(it->second, false, origin_.string());
    }

  private:
    class BytesReader final : public common::medium::FileReader {
      public:
        BytesReader(const std::string& bytes, bool damaged, std::string name)
            : bytes_(bytes), damaged_(damaged), name_(std::move(name)) {}
        std::uint64_t size() const override { return bytes_.size(); }
        // Copies as much as the buffer takes and returns 0 at the end: 10 bytes read by 4 give 4,
        // 4, 2 and 0. A damaged file reports 1 byte on the first read and throws on the second, so
        // callers meet the error with part of the data in hand; size() still tells the full
        // length.
        std::size_t read(std::span<std::byte> buffer) override {
            if (damaged_ && done_ > 0)
                throw common::medium::MediumError(name_ + ": a sector cannot be read");
            const std::size_t n = std::min(buffer.size(), bytes_.size() - done_);
            std::memcpy(buffer.data(), bytes_.data() + done_, n);
            done_ += damaged_ ? std::min<std::size_t>(n, 1) : n;
            return damaged_ ? std::min<std::size_t>(n, 1) : n;
        }

      private:
        // A reference into the medium's maps, not a copy, so a reader must not outlive the medium
        // or the entry it reads.
        const std::string& bytes_;
        bool damaged_;
        std::size_t done_ = 0;
        std::string name_;
    };

    static bool sameNoCase(std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // Folds only the letters A to Z, by adding 32 (A is 65, a is 97); other bytes
                   // must be equal, whatever the locale.
                   auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
                   return lower(x) == lower(y);
               });
    }

    std::map<std::string, std::string> files_;
    std::set<std::string> folders_;
    std::filesystem::path origin_;
};

} // namespace testsupport
