#include "launcher/core/music/deemphasis.h"

#include <cmath>

namespace launcher::core::music {
namespace {

constexpr double kPoleTime = 50e-6; // seconds
constexpr double kZeroTime = 15e-6;

// The analogue corner 1/time, moved so that the bilinear transform puts it where it was.
double prewarped(double time, double sampleRate) {
    return 2 * sampleRate * std::tan(1 / (time * 2 * sampleRate));
}

} // namespace

// H(s) = (1 + s/wz) / (1 + s/wp) with s = 2fs (1 - 1/z) / (1 + 1/z).
Deemphasis::Deemphasis(double sampleRate) {
    const double zero = 2 * sampleRate / prewarped(kZeroTime, sampleRate);
    const double pole = 2 * sampleRate / prewarped(kPoleTime, sampleRate);
    b0_ = (1 + zero) / (1 + pole);
    b1_ = (1 - zero) / (1 + pole);
    a1_ = (1 - pole) / (1 + pole);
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
