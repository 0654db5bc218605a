#include "launcher/core/music/vorbis_encoder.h"

#include <random>
#include <string_view>
#include <vorbis/vorbisenc.h>

namespace launcher::core::music {

struct VorbisEncoder::State {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool analysing = false; // dsp and block are set up
    bool streaming = false;
};

namespace {

// A vorbis floor limit: the analysis buffer takes at most this many frames at once.
constexpr long kFramesPerBuffer = 4096;

bool handOn(const common::ByteSink& sink, const ogg_page& page) {
    return sink(std::string_view(reinterpret_cast<const char*>(page.header), size_t(page.header_len))) &&
           sink(std::string_view(reinterpret_cast<const char*>(page.body), size_t(page.body_len)));
}

} // namespace

VorbisEncoder::VorbisEncoder(int channels, long sampleRate, float quality, common::ByteSink sink)
    : state_(std::make_unique<State>()), sink_(std::move(sink)), channels_(channels) {
    State& s = *state_;
    vorbis_info_init(&s.info);
    vorbis_comment_init(&s.comment);
    if (channels < 1 || vorbis_encode_init_vbr(&s.info, channels, sampleRate, quality) != 0) {
        vorbis_comment_clear(&s.comment);
        vorbis_info_clear(&s.info);
        state_.reset();
        throw EncoderError("Ogg Vorbis cannot encode " + std::to_string(channels) + " channels at " +
                           std::to_string(sampleRate) + " Hz");
    }
    vorbis_analysis_init(&s.dsp, &s.info);
    vorbis_block_init(&s.dsp, &s.block);
    s.analysing = true;
    ogg_stream_init(&s.stream, static_cast<int>(std::random_device{}() & 0x7fffffff));
    s.streaming = true;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&s.dsp, &s.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&s.stream, &identification);
    ogg_stream_packetin(&s.stream, &comments);
    ogg_stream_packetin(&s.stream, &codebooks);
    // The audio starts on a page of its own, as decoders expect.
    ogg_page page;
    while (!sinkFailed_ && ogg_stream_flush(&s.stream, &page) != 0)
        sinkFailed_ = !handOn(sink_, page);
}

VorbisEncoder::~VorbisEncoder() {
    if (!state_)
        return;
    State& s = *state_;
    if (s.streaming)
        ogg_stream_clear(&s.stream);
    if (s.analysing) {
        vorbis_block_clear(&s.block);
        vorbis_dsp_clear(&s.dsp);
    }
    vorbis_comment_clear(&s.comment);
    vorbis_info_clear(&s.info);
}

bool VorbisEncoder::write(std::span<const float> interleaved) {
    const size_t frames = interleaved.size() / size_t(channels_);
    for (size_t done = 0; done < frames && !sinkFailed_;) {
        const long count = long(std::min<size_t>(frames - done, kFramesPerBuffer));
        float** buffer = vorbis_analysis_buffer(&state_->dsp, int(count));
        const float* in = interleaved.data() + done * size_t(channels_);
        for (long i = 0; i < count; ++i)
            for (int c = 0; c < channels_; ++c)
                buffer[c][i] = *in++;
        vorbis_analysis_wrote(&state_->dsp, int(count));
        done += size_t(count);
        drain(false);
    }
    return !sinkFailed_;
}

bool VorbisEncoder::finish() {
    vorbis_analysis_wrote(&state_->dsp, 0);
    return drain(true);
}

// Encodes what analysis has ready and hands on the pages that are full (all, at the end).
bool VorbisEncoder::drain(bool flush) {
    State& s = *state_;
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
        vorbis_analysis(&s.block, nullptr);
        vorbis_bitrate_addblock(&s.block);
        while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1) {
            ogg_stream_packetin(&s.stream, &packet);
            while (!sinkFailed_ && ogg_stream_pageout(&s.stream, &page) != 0)
                sinkFailed_ = !handOn(sink_, page);
        }
    }
    while (flush && !sinkFailed_ && ogg_stream_flush(&s.stream, &page) != 0)
        sinkFailed_ = !handOn(sink_, page);
    return !sinkFailed_;
}

} // namespace launcher::core::music
