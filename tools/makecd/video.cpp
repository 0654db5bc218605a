// The player's sample: video/intro.avi, an uncompressed 24-bit AVI with 16-bit PCM sound,
// drawn frame by frame so that every frame is visibly different and not black.
#include "tools/makecd/makecd.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace makecd {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kFps = 15;
constexpr int kSeconds = 3;
constexpr int kFrames = kFps * kSeconds;
constexpr int kRate = 22050;
// Divides evenly into 1470 samples, so sound and picture stay in step; a frame rate that does not
// divide kRate would make the sound fall short.
constexpr int kSamplesPerFrame = kRate / kFps;
constexpr uint32_t kFrameBytes = kWidth * 3 * kHeight; // rows of 480 bytes need no padding
constexpr uint32_t kAudioBytes = kSamplesPerFrame * 2;

// A RIFF chunk: id, size, data, padded to an even length.
std::string chunk(std::string_view id, std::string_view data) {
    std::string out(id);
    // The size leaves out the padding byte: three bytes of data state size 3 but take 12 bytes in
    // all.
    put32(out, uint32_t(data.size()));
    out += data;
    if (data.size() % 2)
        out += '\0';
    return out;
}

// The type is the first four bytes of the list's data, so it counts towards the chunk's size.
std::string list(std::string_view type, std::string_view body) {
    return chunk("LIST", std::string(type) + std::string(body));
}

QImage drawFrame(int frame) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Runs from 0 to 44/45 and does not reach 1, which keeps the ball inside the right edge.
    const double t = double(frame) / kFrames;
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor::fromHsvF(0.60 - 0.15 * t, 0.7, 0.9));
    sky.setColorAt(1, QColor::fromHsvF(0.08, 0.8, 0.95));
    // A new QImage holds undefined pixels; this fill covers them all before anything else is
    // drawn.
    painter.fillRect(image.rect(), sky);
    // A ball bouncing across the picture.
    const double x = 10 + (kWidth - 40) * t;
    // The absolute sine passes three half waves, giving three bounces between y = 90 and y = 20.
    const double y = kHeight - 30 - std::abs(std::sin(t * 3 * std::numbers::pi)) * 70;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 40, 40));
    painter.drawEllipse(QRectF(x, y, 24, 24));
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 6, kWidth, 28), Qt::AlignHCenter, QStringLiteral("REELIX"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QRect(0, kHeight - 18, kWidth - 6, 16), Qt::AlignRight, QString::number(frame + 1));
    return image;
}

// Bottom-up BGR rows, as a DIB stores them.
std::string framePixels(const QImage& image) {
    std::string out;
    out.reserve(kFrameBytes);
    for (int y = kHeight - 1; y >= 0; --y) {
        // Reading the line as QRgb relies on the 32-bit format that drawFrame chose.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            out += char(qBlue(line[x]));
            out += char(qGreen(line[x]));
            out += char(qRed(line[x]));
        }
    }
    return out;
}

// A rising tone, one frame's worth of samples.
std::string frameSound(int frame) {
    std::string out;
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        // Time counts from the start of the video, not of the frame, so the wave carries on across
        // frame borders without a click.
        const double seconds = double(frame * kSamplesPerFrame + i) / kRate;
        // Since this is multiplied by the time again below, the pitch heard climbs twice as fast,
        // from 220 Hz to nearly 880 Hz after three seconds.
        const double hz = 220 + 110 * seconds;
        // Goes through int16_t first because converting a negative double straight to an unsigned
        // type is undefined.
        put16(out, uint16_t(int16_t(6000 * std::sin(2 * std::numbers::pi * hz * seconds))));
    }
    return out;
}

std::string mainHeader() {
    std::string h;
    put32(h, 1000000 / kFps); // microseconds per frame
    // The highest data rate in bytes per second: (57600 + 2940) * 15 = 908100.
    put32(h, (kFrameBytes + kAudioBytes) * kFps);
    put32(h, 0);
    put32(h, 0x10 | 0x100); // has an index, interleaved
    put32(h, kFrames);
    put32(h, 0);
    put32(h, 2); // streams
    put32(h, kFrameBytes);
    put32(h, kWidth);
    put32(h, kHeight);
    for (int i = 0; i < 4; ++i)
        put32(h, 0);
    return chunk("avih", h);
}

// `rate` / `scale` is the number of units per second, and `length` counts those units: 15 / 1 with
// 45 frames for the picture, 44100 / 2 = 22050 with 66150 samples for the sound.
std::string streamHeader(std::string_view type, std::string_view handler, uint32_t scale, uint32_t rate,
                         uint32_t length, uint32_t bufferSize, uint32_t sampleSize, bool picture) {
    std::string h(type);
    h += handler;
    put32(h, 0); // flags
    put32(h, 0); // priority, language
    put32(h, 0); // initial frames
    put32(h, scale);
    put32(h, rate);
    put32(h, 0); // start
    put32(h, length);
    put32(h, bufferSize);
    put32(h, 0xFFFFFFFF); // quality: default
    put32(h, sampleSize);
    put16(h, 0);
    put16(h, 0);
    put16(h, picture ? kWidth : 0);
    put16(h, picture ? kHeight : 0);
    return chunk("strh", h);
}

std::string videoStream() {
    std::string format; // BITMAPINFOHEADER
    put32(format, 40);
    put32(format, kWidth);
    // A positive height declares the rows bottom-up, which is the order framePixels writes.
    put32(format, kHeight);
    put16(format, 1);
    put16(format, 24);
    put32(format, 0); // BI_RGB
    put32(format, kFrameBytes);
    for (int i = 0; i < 4; ++i)
        put32(format, 0);
    return list("strl",
                streamHeader("vids", "DIB ", 1, kFps, kFrames, kFrameBytes, 0, true) + chunk("strf", format));
}

std::string audioStream() {
    std::string format; // WAVEFORMATEX, PCM
    put16(format, 1);
    put16(format, 1);
    put32(format, kRate);
    put32(format, kRate * 2);
    // Bytes per sample of the single 16-bit channel; the byte rate above is kRate times this.
    put16(format, 2);
    put16(format, 16);
    put16(format, 0);
    // The explicit length keeps the four zero bytes; without it the view would end at the first
    // one and shift every later field of the header.
    return list("strl", streamHeader("auds", std::string_view("\0\0\0\0", 4), 2, kRate * 2,
                                     kFrames * kSamplesPerFrame, kAudioBytes, 2, false) +
                            chunk("strf", format));
}

void writeIntro(const std::filesystem::path& outRoot) {
    // Index offsets count from this tag, so it is in place before the first chunk: the first sound
    // is at 4 and the first picture at 4 + 8 + 2940 = 2952.
    std::string movi = "movi";
    std::string index;
    const auto add = [&](std::string_view id, const std::string& data) {
        index += id;
        put32(index, 0x10); // key frame
        // Must be taken before the chunk is appended, while the size of `movi` is still the
        // chunk's own start.
        put32(index, uint32_t(movi.size()));
        put32(index, uint32_t(data.size()));
        movi += chunk(id, data);
    };
    for (int frame = 0; frame < kFrames; ++frame) {
        add("01wb", frameSound(frame));
        add("00db", framePixels(drawFrame(frame)));
    }
    // The order of the streams fixes their numbers: the picture is 00 and the sound 01, as the
    // chunk ids above say.
    const std::string header = list("hdrl", mainHeader() + videoStream() + audioStream());
    // `movi` already begins with its type, so it is wrapped with chunk() and not list().
    const std::string body = "AVI " + header + chunk("LIST", movi) + chunk("idx1", index);
    writeFile(outRoot / "video" / "intro.avi", chunk("RIFF", body));
}

} // namespace

MAKECD_GENERATOR("video", writeIntro);

} // namespace makecd
