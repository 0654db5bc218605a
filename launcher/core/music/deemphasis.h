#pragma once

#include <cstddef>
#include <span>

namespace launcher::core::music {

// Undoes a CD's pre-emphasis on one channel: the first-order shelf of the 50 µs and 15 µs
// time constants (unity at DC, -0.4 dB at 1 kHz, -7.6 dB at 10 kHz) as a first-order IIR
// filter. The filter keeps its state between calls, so a track filtered chunk
// by chunk comes out as if filtered whole.
class Deemphasis {
  public:
    explicit Deemphasis(double sampleRate = 44100.0);
    // Filters samples[0], samples[stride], samples[2 * stride]…: one channel of interleaved ones.
    void apply(std::span<float> samples, std::size_t stride = 1);

  private:
    double b0_, b1_, a1_;
    double previousIn_ = 0, previousOut_ = 0;
};

} // namespace launcher::core::music
