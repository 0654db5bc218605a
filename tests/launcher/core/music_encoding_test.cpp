/*
 * Checks the way from CD samples to an Ogg Vorbis stream: the de-emphasis filter alone, then
 * encodeTrack from reader to sink, then the loading of the library and the encoder's refusal of a
 * bad format. The helpers give references independent of the tested code: the analogue formula for
 * the filter's gain, a small parser of Ogg page headers, and a reader that hands out its bytes in
 * pieces of a chosen size.
 */
#include "launcher/core/music/deemphasis.h"
#include "launcher/core/music/track_encoding.h"
#include "launcher/core/music/vorbis_calls.h"
#include "launcher/core/music/vorbis_encoder.h"

#include "music_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <vector>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

// The analogue shelf the CD standard defines: (1 + s·15 µs) / (1 + s·50 µs).
double shelfDecibels(double frequency) {
    // On the imaginary axis s is j·2πf. At 10 kHz the two products are about 0.94 and 3.14, the
    // magnitudes 1.37 and 3.30, and their ratio 0.417 is -7.6 dB.
    const std::complex<double> s(0, 2 * std::numbers::pi * frequency);
    return 20 * std::log10(std::abs((1.0 + s * 15e-6) / (1.0 + s * 50e-6)));
}

// `from` skips the filter's settling at the start; it must be below the sample count, or the
// division has nothing to average.
double rms(const std::vector<float>& samples, std::size_t from) {
    double sum = 0;
    for (std::size_t i = from; i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(samples.size() - from));
}

std::vector<float> sine(double frequency, std::size_t count) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = float(0.5 * std::sin(2 * std::numbers::pi * frequency * double(i) / 44100));
    return samples;
}

TEST(Deemphasis, FollowsTheShelfOfItsTimeConstants) {
    struct Case {
        double frequency;
        double decibels; // what the analogue shelf gives: -0.37 dB at 1 kHz, -7.6 dB at 10 kHz
        double within;
    };
    // 3183 Hz is the corner of the 50 µs constant, 1 / (2π · 50e-6). The tolerance widens with
    // frequency, from 0.05 dB at 1 kHz to 0.4 dB at 16 kHz.
    for (const Case c : {Case{1000, shelfDecibels(1000), 0.05}, Case{3183, shelfDecibels(3183), 0.1},
                         Case{10000, shelfDecibels(10000), 0.2}, Case{16000, shelfDecibels(16000), 0.4}}) {
        SCOPED_TRACE(c.frequency);
        std::vector<float> samples = sine(c.frequency, 44100);
        // Measured before apply, which overwrites the samples. Both measurements leave out the
        // first 4410 samples, a tenth of a second, so their ratio is the steady gain.
        const double before = rms(samples, 4410);
        // A new filter for each frequency, since the state left by one tone would run into the
        // next.
        music::Deemphasis filter;
        filter.apply(samples);
        EXPECT_NEAR(20 * std::log10(rms(samples, 4410) / before), c.decibels, c.within);
    }
    // Ties the reference formula to fixed figures, so that a slip in it cannot pass unnoticed
    // along with the filter.
    EXPECT_NEAR(shelfDecibels(1000), -0.37, 0.01);
    EXPECT_NEAR(shelfDecibels(10000), -7.6, 0.01);
}

TEST(Deemphasis, PassesDirectCurrentUnchanged) {
    std::vector<float> samples(20000, 0.25f);
    music::Deemphasis filter;
    filter.apply(samples);
    // At zero frequency both terms of the shelf are 1, so the gain is 1. The last sample is taken
    // because the filter needs time to settle.
    EXPECT_NEAR(samples.back(), 0.25f, 1e-5);
}

// A track is filtered chunk by chunk: the state crosses each boundary.
TEST(Deemphasis, ChunksGiveWhatOneRunGives) {
    const std::vector<float> input = sine(7000, 5000);
    std::vector<float> whole = input;
    music::Deemphasis once;
    once.apply(whole);
    std::vector<float> chunked = input;
    music::Deemphasis inPieces;
    // 777 does not divide 5000: six full chunks cover 4662 samples and the last holds 338, which
    // the min keeps inside the span.
    for (std::size_t from = 0; from < chunked.size(); from += 777)
        inPieces.apply(std::span(chunked).subspan(from, std::min<std::size_t>(777, chunked.size() - from)));
    // Compared exactly: the chunked run must do the same arithmetic on the same state, not merely
    // come close.
    EXPECT_EQ(chunked, whole);
}

// Interleaved channels are filtered each on its own.
TEST(Deemphasis, StrideKeepsChannelsApart) {
    std::vector<float> interleaved(2000);
    for (std::size_t i = 0; i < 1000; ++i)
        interleaved[2 * i] = 0.5f; // left: DC; right: silence
    music::Deemphasis left, right;
    left.apply(interleaved, 2);
    // Starting one sample in makes the stride of 2 land on the odd indices, up to 1999.
    right.apply(std::span(interleaved).subspan(1), 2);
    EXPECT_NEAR(interleaved[1998], 0.5f, 1e-4);
    // Exactly zero, since silence through a filter with its own state stays silence; a trace of
    // the left channel would show here.
    EXPECT_EQ(interleaved[1999], 0.0f);
}

// In the flags, 2 marks the stream's first page and 4 its last. For Vorbis the granule is the
// number of frames complete by the end of the page.
struct OggPage {
    std::uint8_t flags;
    std::int64_t granule;
};

// The pages of an Ogg stream, by their headers; empty when the bytes are not one.
std::vector<OggPage> oggPages(const std::string& bytes) {
    std::vector<OggPage> pages;
    std::size_t at = 0;
    // A page header has 27 fixed bytes, the last being the number of segments. That many length
    // bytes follow, and their sum is the size of the body: one segment of 30 bytes makes a page of
    // 27 + 1 + 30 = 58.
    while (at + 27 <= bytes.size()) {
        if (bytes.compare(at, 4, "OggS") != 0)
            return {};
        OggPage page{std::uint8_t(bytes[at + 5]), 0};
        // The field starts at offset 6, which need not be aligned for a 64-bit read, hence the
        // copy.
        std::memcpy(&page.granule, bytes.data() + at + 6, 8);
        // Through uint8_t, because a plain char may be signed and a count of 255 would become -1.
        const std::size_t segments = std::uint8_t(bytes[at + 26]);
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += std::uint8_t(bytes[at + 27 + i]);
        at += 27 + segments + body;
        pages.push_back(page);
    }
    // The pages must end exactly where the bytes do; a remainder or an overrun makes the whole
    // result empty.
    return at == bytes.size() ? pages : std::vector<OggPage>{};
}

class StringReader final : public common::medium::FileReader {
  public:
    StringReader(std::string bytes, std::size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::size_t read(std::span<std::byte> buffer) override {
        // Never more than piece_ bytes, even into a larger buffer; once all are handed out the
        // result is 0, which marks the end.
        const std::size_t n = std::min({buffer.size(), piece_, bytes_.size() - done_});
        std::memcpy(buffer.data(), bytes_.data() + done_, n);
        done_ += n;
        return n;
    }

  private:
    std::string bytes_;
    std::size_t piece_;
    std::size_t done_ = 0;
};

// The stream ends on a page marked last whose position is the number of frames read,
// however the reader hands the bytes over (an odd piece splits frames).
TEST(TrackEncoding, StreamHoldsEveryFrame) {
    // A frame is 4 bytes, so reads of 4097 or 3 end inside one and the encoder must carry the rest
    // over. The first size exceeds the whole track of 176892 bytes.
    for (std::size_t piece : {std::size_t(1) << 20, std::size_t(4097), std::size_t(3)}) {
        SCOPED_TRACE(piece);
        const std::size_t frames = 44100 + 123;
        StringReader reader(toneSamples(440, 0.5, frames), piece);
        std::string ogg;
        int chunks = 0;
        ASSERT_TRUE(music::encodeTrack(
            reader, false,
            [&](std::string_view bytes) {
                ogg += bytes;
                return true;
            },
            [&] { return ++chunks > 0; }));
        const std::vector<OggPage> pages = oggPages(ogg);
        ASSERT_GE(pages.size(), 3u);
        EXPECT_EQ(pages.front().flags & 2, 2) << "first page begins the stream";
        EXPECT_EQ(pages.back().flags & 4, 4) << "last page ends it";
        EXPECT_EQ(pages.back().granule, std::int64_t(frames));
        // 28 is the 27-byte header plus a single segment length: the first page carries the
        // identification packet alone.
        EXPECT_EQ(ogg.find("\x01vorbis"), 28u);
        EXPECT_GT(chunks, 0);
    }
}

TEST(TrackEncoding, StopsWhenAskedOrWhenTheSinkRefuses) {
    StringReader stopped(toneSamples(440, 0.5, 44100 * 2), 1 << 20);
    int asked = 0;
    // The first question is answered yes and the second no. A count of exactly 2 shows that
    // encoding asks again as it goes and not once more after the no.
    EXPECT_FALSE(music::encodeTrack(
        stopped, false, [](std::string_view) { return true; }, [&] { return ++asked < 2; }));
    EXPECT_EQ(asked, 2);

    StringReader refused(toneSamples(440, 0.5, 44100 * 2), 1 << 20);
    std::size_t offered = 0;
    EXPECT_FALSE(music::encodeTrack(
        refused, false,
        [&](std::string_view bytes) {
            offered += bytes.size();
            // The sink accepts bytes until 5000 have been offered, so the refusal falls in the
            // middle of the stream.
            return offered < 5000;
        },
        [] { return true; }));
}

// The encoder's library is opened when first needed: every call found in the real one, and
// none taken from a library that is missing or lacks some of them (libogg has no vorbis_*).
TEST(VorbisCalls, AreTakenOnlyFromALibraryThatHasThemAll) {
    const std::unique_ptr<music::VorbisCalls> calls = music::loadVorbisCalls(music::kVorbisLibrary);
    ASSERT_TRUE(calls);
    // One call each from the encoder setup, Ogg and Vorbis proper, which come from three separate
    // libraries.
    EXPECT_TRUE(calls->vorbis_encode_init_vbr && calls->ogg_stream_flush && calls->vorbis_info_init);
    EXPECT_TRUE(music::vorbisCalls());
    for (const char* other : {"libogg.so.0", "libgrimvale-none.so.1"})
        EXPECT_FALSE(music::loadVorbisCalls(other)) << other;
}

TEST(VorbisEncoder, RefusesAFormatVorbisCannotTake) {
    EXPECT_THROW(music::VorbisEncoder(0, 44100, 0.3f, [](std::string_view) { return true; }),
                 music::EncoderError);
}

} // namespace
