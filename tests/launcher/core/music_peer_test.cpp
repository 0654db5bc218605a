// The music files as a real decoder reads them: oggdec (libvorbisfile, what the engines
// decode with) decodes what installMusic wrote.
#include "launcher/core/music/music_install.h"

#include "fixtures.h"
#include "music_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>

using namespace launcher::core;
using namespace launcher::core::testing;

namespace {

constexpr double kTone = 10000; // where pre-emphasis lifts by 7.6 dB
constexpr std::size_t kFrames = 66150 + 101;

// The left channel of 16-bit stereo as oggdec decodes the file; empty when it cannot.
std::vector<double> decoded(const fs::path& ogg, const fs::path& raw) {
    const std::string command =
        "oggdec -Q -R -b 16 -e 0 -s 1 -o '" + raw.string() + "' '" + ogg.string() + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    const std::string bytes = readFile(raw);
    std::vector<double> left;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
        left.push_back(std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8) / 32768.0);
    return left;
}

double rmsDecibels(const std::vector<double>& samples) {
    double sum = 0;
    const std::size_t from = samples.size() / 10, to = samples.size() - samples.size() / 10;
    for (std::size_t i = from; i < to; ++i)
        sum += samples[i] * samples[i];
    return 10 * std::log10(sum / double(to - from));
}

// Rising zero crossings over the middle of the samples, as a frequency.
double frequency(const std::vector<double>& samples) {
    const std::size_t from = samples.size() / 10, to = samples.size() - samples.size() / 10;
    std::size_t first = 0, last = 0, crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (crossings++ == 0)
                first = i;
            last = i;
        }
    return crossings < 2 ? 0 : double(crossings - 1) * 44100 / double(last - first);
}

TEST(MusicAgainstOggdec, LengthToneAndDeemphasisedLevel) {
    TempDir dir;
    const fs::path game = dir.path() / "game";
    fs::create_directories(game);
    const fs::path settings = dir.path() / "Grimvale.ini";
    // The pre-emphasised track holds the tone lifted as the shelf's inverse lifts it.
    const std::complex<double> s(0, 2 * std::numbers::pi * kTone);
    const double lift = std::abs((1.0 + s * 50e-6) / (1.0 + s * 15e-6));
    AudioMedium medium;
    medium.addTrack(2, toneSamples(kTone, 0.2, kFrames));
    medium.addTrack(3, toneSamples(kTone, 0.2 * lift, kFrames), true);
    RecordingFeedback ui;
    ASSERT_EQ(music::installMusic(medium, game, settings, ui).failure, "");

    const std::vector<double> plain = decoded(game / "music" / "track02.ogg", dir.path() / "2.raw");
    const std::vector<double> restored = decoded(game / "music" / "track03.ogg", dir.path() / "3.raw");
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(restored.empty());
    const double source = 20 * std::log10(0.2 / std::sqrt(2.0));
    for (const auto* track : {&plain, &restored}) {
        EXPECT_NEAR(double(track->size()), double(kFrames), 588) << "frames";
        EXPECT_NEAR(frequency(*track), kTone, kTone / 100);
        EXPECT_NEAR(rmsDecibels(*track), source, 1.0);
    }
    EXPECT_NEAR(rmsDecibels(restored), rmsDecibels(plain), 1.0);
}

} // namespace
