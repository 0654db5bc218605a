/*
 * Drives libvorbis and libogg through the table from vorbisCalls. The constructor sets up the
 * encoder and sends the header pages, write feeds samples in, and finish marks the end. Both of
 * these call drain, which moves blocks to packets, packets to pages and pages to the sink. A
 * refused page sets sinkFailed_, which is never reset, so no later page is sent.
 */
#include "launcher/core/music/vorbis_encoder.h"

#include "launcher/core/music/vorbis_calls.h"

#include <random>
#include <string_view>

namespace launcher::core::music {

// Holds the library's structures at a fixed address, because they point at one another: dsp at
// info, block at dsp. The two flags tell the destructor which of them were set up.
struct VorbisEncoder::State {
    explicit State(const VorbisCalls& calls) : call(calls) {}
    const VorbisCalls& call;
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool analysing = false; // dsp and block are set up
    bool streaming = false;
};

namespace {

// A vorbis floor limit: the analysis buffer takes at most this many frames at once.
constexpr long kFramesPerBuffer = 4096;

// A page counts as taken only when both its header and its body are; a refused header keeps the
// body from being sent.
bool handOn(const common::ByteSink& sink, const ogg_page& page) {
    return sink(std::string_view(reinterpret_cast<const char*>(page.header), size_t(page.header_len))) &&
           sink(std::string_view(reinterpret_cast<const char*>(page.body), size_t(page.body_len)));
}

} // namespace

VorbisEncoder::VorbisEncoder(int channels, long sampleRate, float quality, common::ByteSink sink)
    : sink_(std::move(sink)), channels_(channels) {
    const VorbisCalls* calls = vorbisCalls();
    if (!calls)
        throw EncoderError(std::string("Ogg Vorbis encoding needs ") + kVorbisLibrary +
                           ", which cannot be loaded");
    state_ = std::make_unique<State>(*calls);
    State& s = *state_;
    s.call.vorbis_info_init(&s.info);
    s.call.vorbis_comment_init(&s.comment);
    // A constructor that throws runs no destructor of its own class, so comment and info are
    // cleared by hand before the exception.
    if (channels < 1 || s.call.vorbis_encode_init_vbr(&s.info, channels, sampleRate, quality) != 0) {
        s.call.vorbis_comment_clear(&s.comment);
        s.call.vorbis_info_clear(&s.info);
        state_.reset();
        throw EncoderError("Ogg Vorbis cannot encode " + std::to_string(channels) + " channels at " +
                           std::to_string(sampleRate) + " Hz");
    }
    s.call.vorbis_analysis_init(&s.dsp, &s.info);
    s.call.vorbis_block_init(&s.dsp, &s.block);
    s.analysing = true;
    // A random serial number tells this stream from others; the mask keeps it within 31 bits, so
    // the int is not negative.
    s.call.ogg_stream_init(&s.stream, static_cast<int>(std::random_device{}() & 0x7fffffff));
    s.streaming = true;
    ogg_packet identification, comments, codebooks;
    s.call.vorbis_analysis_headerout(&s.dsp, &s.comment, &identification, &comments, &codebooks);
    s.call.ogg_stream_packetin(&s.stream, &identification);
    s.call.ogg_stream_packetin(&s.stream, &comments);
    s.call.ogg_stream_packetin(&s.stream, &codebooks);
    // The audio starts on a page of its own, as decoders expect.
    ogg_page page;
    // Flushing forces out pages that are not full, so no header packet is left to share a page
    // with audio.
    while (!sinkFailed_ && s.call.ogg_stream_flush(&s.stream, &page) != 0)
        sinkFailed_ = !handOn(sink_, page);
}

VorbisEncoder::~VorbisEncoder() {
    if (!state_)
        return;
    State& s = *state_;
    if (s.streaming)
        s.call.ogg_stream_clear(&s.stream);
    // Block before dsp and dsp before info, as each still refers to the next while it is cleared.
    if (s.analysing) {
        s.call.vorbis_block_clear(&s.block);
        s.call.vorbis_dsp_clear(&s.dsp);
    }
    s.call.vorbis_comment_clear(&s.comment);
    s.call.vorbis_info_clear(&s.info);
}

bool VorbisEncoder::write(std::span<const float> interleaved) {
    State& s = *state_;
    const size_t frames = interleaved.size() / size_t(channels_);
    for (size_t done = 0; done < frames && !sinkFailed_;) {
        // A call with 11025 frames goes in as 4096, 4096 and 2833.
        const long count = long(std::min<size_t>(frames - done, kFramesPerBuffer));
        float** buffer = s.call.vorbis_analysis_buffer(&s.dsp, int(count));
        const float* in = interleaved.data() + done * size_t(channels_);
        // libvorbis wants one array per channel, so the interleaved samples are dealt out in turn.
        for (long i = 0; i < count; ++i)
            for (int c = 0; c < channels_; ++c)
                buffer[c][i] = *in++;
        s.call.vorbis_analysis_wrote(&s.dsp, int(count));
        done += size_t(count);
        // Drained after each buffer, so that encoded data does not pile up inside the library.
        drain(false);
    }
    return !sinkFailed_;
}

bool VorbisEncoder::finish() {
    State& s = *state_;
    // A count of 0 tells libvorbis that the input is over, so the last packet gets the
    // end-of-stream mark.
    s.call.vorbis_analysis_wrote(&s.dsp, 0);
    return drain(true);
}

// Encodes what analysis has ready and hands on the pages that are full (all, at the end).
bool VorbisEncoder::drain(bool flush) {
    State& s = *state_;
    ogg_packet packet;
    ogg_page page;
    // Runs until analysis needs more samples; one buffer may give no block or several.
    while (s.call.vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
        s.call.vorbis_analysis(&s.block, nullptr);
        s.call.vorbis_bitrate_addblock(&s.block);
        while (s.call.vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1) {
            s.call.ogg_stream_packetin(&s.stream, &packet);
            while (!sinkFailed_ && s.call.ogg_stream_pageout(&s.stream, &page) != 0)
                sinkFailed_ = !handOn(sink_, page);
        }
    }
    while (flush && !sinkFailed_ && s.call.ogg_stream_flush(&s.stream, &page) != 0)
        sinkFailed_ = !handOn(sink_, page);
    return !sinkFailed_;
}

} // namespace launcher::core::music
