#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The sample generator: each part of the sample (the launcher's CD, the Quake folder,
// the demos, the video) registers one generator; main runs them all in name order.
namespace makecd {

using GeneratorFn = void (*)(const std::filesystem::path& outRoot);
int registerGenerator(const char* name, GeneratorFn fn);

// Writes OUTDIR/images from what the generators wrote: it runs after all of them.
void writeDiscImages(const std::filesystem::path& outRoot);

#define MAKECD_GENERATOR(name, fn)                                                                           \
    [[maybe_unused]] static const int makecd_registered_##fn = ::makecd::registerGenerator(name, fn)

// Little-endian fields of the RIFF and BMP formats.
inline void put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
inline void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Writes bytes, creating parent folders; throws std::runtime_error on failure.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

// Writes `image` as an uncompressed Windows BMP with a BITMAPINFOHEADER.
// bitCount 4 or 8: the image is reduced to at most 16 / 256 colours and the colour
// table holds exactly 2^bitCount entries; 24: true colour.
void writeBmp(const std::filesystem::path& file, const QImage& image, int bitCount);

// A 16-bit PCM mono WAV.
void writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate);

} // namespace makecd
