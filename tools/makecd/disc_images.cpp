// OUTDIR/images: the sample CD (OUTDIR/cd with OUTDIR/demos as its "demos" folder) as disc
// images: an ISO 9660 image with Joliet and Rock Ridge names, a cue sheet with one raw
// file (the data track then two short audio tracks), and a cue sheet with a file per track.
#include "tools/makecd/makecd.h"
#include "tools/makecd/raw_sectors.h"

#include <QProcess>
#include <QStringList>

#include <cmath>
#include <complex>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace fs = std::filesystem;

namespace makecd {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kAudioSeconds = 2;
constexpr int kPregapFrames = 2 * kFramesPerSecond;
constexpr double kToneAmplitude = 12000;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in)
        throw std::runtime_error("cannot read " + file.string());
    return bytes;
}

std::string makeIso(const fs::path& outRoot, const fs::path& iso) {
    fs::create_directories(iso.parent_path());
    QProcess mkisofs;
    mkisofs.setProcessChannelMode(QProcess::MergedChannels);
    mkisofs.start("genisoimage", {"-quiet", "-J", "-R", "-V", "GRIMVALE", "-input-charset", "utf-8", "-o",
                                  QString::fromStdString(iso.string()), "-graft-points",
                                  QString::fromStdString((outRoot / "cd").string()),
                                  "demos/=" + QString::fromStdString((outRoot / "demos").string())});
    if (!mkisofs.waitForFinished(60000) || mkisofs.exitStatus() != QProcess::NormalExit ||
        mkisofs.exitCode() != 0)
        throw std::runtime_error("genisoimage failed: " + (mkisofs.error() == QProcess::FailedToStart
                                                               ? std::string("not installed")
                                                               : mkisofs.readAll().trimmed().toStdString()));
    return readFile(iso);
}

// A sine of `hertz` on both channels, 16-bit little endian. With pre-emphasis it is the
// tone as the 50/15 µs shelf leaves it once settled, so de-emphasis gives back the plain one.
std::string tone(double hertz, bool preEmphasis) {
    const double omega = 2 * std::numbers::pi * hertz;
    std::complex<double> gain = 1;
    if (preEmphasis)
        gain = std::complex<double>(1, omega * 50e-6) / std::complex<double>(1, omega * 15e-6);
    std::string bytes;
    bytes.reserve(std::size_t(kSampleRate) * kAudioSeconds * 4);
    for (int n = 0; n < kSampleRate * kAudioSeconds; ++n) {
        const double value =
            kToneAmplitude * std::abs(gain) * std::sin(omega * n / kSampleRate + std::arg(gain));
        const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value)));
        put16(bytes, sample);
        put16(bytes, sample);
    }
    return bytes;
}

std::string swapBytes(std::string samples) {
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2)
        std::swap(samples[i], samples[i + 1]);
    return samples;
}

struct AudioTrack {
    std::string samples; // from INDEX 01 on
    bool preEmphasis;
};

void writeImages(const fs::path& outRoot) {
    const fs::path folder = outRoot / "images";
    const std::string iso = makeIso(outRoot, folder / "grimvale.iso");
    std::string dataTrack;
    appendMode1Sectors(dataTrack, iso, 0);
    const std::string silence(std::size_t(kPregapFrames) * kRawSectorBytes, '\0');
    const AudioTrack audio[] = {{tone(440, false), false}, {tone(1000, true), true}};

    // One file: positions count from its start.
    std::string cue = "FILE \"grimvale.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n";
    std::ofstream bin(folder / "grimvale.bin", std::ios::binary | std::ios::trunc);
    bin << dataTrack;
    auto frames = static_cast<std::uint32_t>(dataTrack.size() / kRawSectorBytes);
    for (int i = 0; i < 2; ++i) {
        cue += "  TRACK 0" + std::to_string(i + 2) + " AUDIO\r\n";
        if (audio[i].preEmphasis)
            cue += "    FLAGS PRE\r\n";
        cue += "    INDEX 00 " + cueTime(frames) + "\r\n";
        frames += kPregapFrames;
        cue += "    INDEX 01 " + cueTime(frames) + "\r\n";
        frames += static_cast<std::uint32_t>(audio[i].samples.size() / kRawSectorBytes);
        bin << silence << audio[i].samples;
    }
    if (!bin.flush())
        throw std::runtime_error("cannot write " + (folder / "grimvale.bin").string());
    writeFile(folder / "grimvale.cue", cue);

    // A file per track, each audio one with its pregap; the first audio track big endian.
    std::string tracksCue =
        "FILE \"grimvale-track01.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n";
    writeFile(folder / "grimvale-track01.bin", dataTrack);
    for (int i = 0; i < 2; ++i) {
        const std::string number = "0" + std::to_string(i + 2);
        const std::string name = "grimvale-track" + number + ".bin";
        const bool motorola = i == 0;
        tracksCue += "FILE \"" + name + "\" " + (motorola ? "MOTOROLA" : "BINARY") + "\r\n";
        tracksCue += "  TRACK " + number + " AUDIO\r\n";
        if (audio[i].preEmphasis)
            tracksCue += "    FLAGS PRE\r\n";
        tracksCue += "    INDEX 00 00:00:00\r\n    INDEX 01 " + cueTime(kPregapFrames) + "\r\n";
        writeFile(folder / name, silence + (motorola ? swapBytes(audio[i].samples) : audio[i].samples));
    }
    writeFile(folder / "grimvale-tracks.cue", tracksCue);
}

} // namespace

void writeDiscImages(const fs::path& outRoot) {
    writeImages(outRoot);
}

} // namespace makecd
