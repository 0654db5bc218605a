/*
 * Supplies the audio side of a disc image to the music tests. toneSamples makes the bytes of a
 * track, addTrack places them in the medium, and openAudio hands them out again, counting the
 * openings and failing on request. Questions about files go to a second medium when one is set, so
 * that a real folder can be paired with made-up tracks.
 */
#pragma once

#include "tests/support/memory_medium.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>

namespace launcher::core::testing {

// CD samples: a sine of `frequency` Hz on both channels, 16-bit little endian at 44.1 kHz.
inline std::string toneSamples(double frequency, double amplitude, std::size_t frames) {
    // A frame takes 4 bytes, two for each channel. The amplitude must not exceed 1, or the value
    // leaves the 16-bit range.
    std::string bytes;
    bytes.reserve(frames * 4);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<std::int16_t>(
            std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * frequency * double(i) / 44100)));
        // Unsigned before splitting, so that the shift brings in no sign bits: -2 becomes 0xfffe
        // and is written as fe ff.
        const auto bits = static_cast<std::uint16_t>(value);
        for (int channel = 0; channel < 2; ++channel) {
            bytes += char(bits & 0xff);
            bytes += char(bits >> 8);
        }
    }
    return bytes;
}

// A disc image as the music sees it: a MemoryMedium's audio tracks, each opening counted,
// and tracks whose reads fail once their first bytes are read, as a damaged image's would.
class AudioMedium final : public common::medium::Medium {
  public:
    testsupport::MemoryMedium memory{{}};
    std::shared_ptr<const common::medium::Medium> files; // answers for the files when given
    std::set<int> unreadable;
    // Mutable because openAudio is const. A track that was not opened has no entry, so tests can
    // compare the whole map.
    mutable std::map<int, int> opened;

    void addTrack(int number, std::string samples, bool preEmphasis = false) {
        // The size must be taken before the next line moves the samples away.
        memory.tracks.push_back({number, preEmphasis, samples.size()});
        memory.samples[number] = std::move(samples);
    }

    const std::filesystem::path& origin() const override { return files ? files->origin() : memory.origin(); }
    std::optional<std::string> resolve(std::string_view name) const override {
        return files ? files->resolve(name) : memory.resolve(name);
    }
    std::optional<common::medium::Entry> entry(std::string_view path) const override {
        return files ? files->entry(path) : memory.entry(path);
    }
    std::vector<common::medium::Entry> list(std::string_view folder) const override {
        return files ? files->list(folder) : memory.list(folder);
    }
    std::unique_ptr<common::medium::FileReader> open(std::string_view path) const override {
        return files ? files->open(path) : memory.open(path);
    }
    std::optional<std::filesystem::path> localPath(std::string_view path) const override {
        // Without a folder medium there is no path on disk to give.
        return files ? files->localPath(path) : std::nullopt;
    }
    // Tracks come from memory even when `files` is set.
    std::vector<common::medium::AudioTrack> audioTracks() const override { return memory.audioTracks(); }
    std::unique_ptr<common::medium::FileReader> openAudio(int number) const override {
        // Counted before the reader is made, so an opening counts whether or not its reads later
        // fail.
        ++opened[number];
        auto reader = memory.openAudio(number);
        if (unreadable.count(number))
            return std::make_unique<FailingReader>(std::move(reader), memory.origin().string());
        return reader;
    }

  private:
    // Passes the first read on and throws from the second, so the failure arrives when encoding is
    // already under way. The size is still reported in full, and a caller that read just once
    // would notice nothing.
    class FailingReader final : public common::medium::FileReader {
      public:
        FailingReader(std::unique_ptr<common::medium::FileReader> inner, std::string name)
            : inner_(std::move(inner)), name_(std::move(name)) {}
        std::uint64_t size() const override { return inner_->size(); }
        std::size_t read(std::span<std::byte> buffer) override {
            // The message starts with the medium's origin, which the install tests expect to find
            // in the status.
            if (reads_++ > 0)
                throw common::medium::MediumError(name_ + ": a sector of an audio track cannot be read");
            return inner_->read(buffer);
        }

      private:
        std::unique_ptr<common::medium::FileReader> inner_;
        std::string name_;
        int reads_ = 0;
    };
};

} // namespace launcher::core::testing
