#include "launcher/core/music/deemphasis.h"

#include <cmath>

namespace launcher::core::music {
namespace {

constexpr double kPoleTime = 50e-6; // seconds
constexpr double kZeroTime = 15e-6;

} // namespace

// The analogue shelf's pole and zero placed at exp(-T/time) and the whole scaled to unity
// at DC. Within 0.1 dB of the analogue curve up to 10 kHz at 44.1 kHz, where the bilinear
// transform is 0.7 dB off (1.5 dB with both corners prewarped): the level of a track's
// treble is what the player hears.
Deemphasis::Deemphasis(double sampleRate) {
    const double pole = std::exp(-1 / (kPoleTime * sampleRate));
    const double zero = std::exp(-1 / (kZeroTime * sampleRate));
    const double gain = (1 - pole) / (1 - zero);
    b0_ = gain;
    b1_ = -gain * zero;
    a1_ = -pole;
}

void Deemphasis::apply(std::span<float> samples, std::size_t stride) {
    for (std::size_t i = 0; i < samples.size(); i += stride) {
        float& sample = samples[i];
        const double in = sample;
        const double out = b0_ * in + b1_ * previousIn_ - a1_ * previousOut_;
        previousIn_ = in;
        previousOut_ = out;
        sample = static_cast<float>(out);
    }
}

} // namespace launcher::core::music
