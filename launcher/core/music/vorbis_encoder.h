#pragma once

#include "common/atomic_replace.h"

#include <memory>
#include <span>
#include <stdexcept>

namespace launcher::core::music {

class EncoderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An Ogg Vorbis stream made piece by piece: variable bit rate at a quality from -0.1 to 1
// (0.3 is oggenc's default, -q 3), its pages handed to the sink as they are ready.
class VorbisEncoder {
  public:
    // Writes the stream's headers. Throws EncoderError for a format libvorbis refuses.
    VorbisEncoder(int channels, long sampleRate, float quality, common::ByteSink sink);
    ~VorbisEncoder();
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    // Interleaved samples from -1 to 1, whole frames. False once the sink refused a page.
    bool write(std::span<const float> interleaved);
    // Ends the stream; nothing may be written after. False when the sink refused a page.
    bool finish();

  private:
    struct State;
    bool drain(bool flush);
    std::unique_ptr<State> state_;
    common::ByteSink sink_;
    int channels_;
    bool sinkFailed_ = false;
};

} // namespace launcher::core::music
