#pragma once

// Small on-disk fixtures for the demo browser's tests.
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace demobrowser::test {

// A fresh folder below the system's temporary folder, removed again at the end.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("demobrowser-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
inline void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An uncompressed BMP with a 40-byte header: `table` entries as (blue, green, red)
// bytes in the file, all pixels index 0 (or black when there is no table).
struct BmpLayout {
    int width = 4, height = 2, bitCount = 8;
    std::vector<uint32_t> table; // 0x00RRGGBB each, written blue first
    uint32_t colorsUsed = 0;
};

inline std::string bmpBytes(const BmpLayout& s) {
    const uint32_t rowBytes = ((uint32_t(s.width) * s.bitCount + 31) / 32) * 4;
    const uint32_t offset = 14 + 40 + uint32_t(s.table.size()) * 4;
    std::string out = "BM";
    put32(out, offset + rowBytes * uint32_t(s.height));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, uint32_t(s.width));
    put32(out, uint32_t(s.height));
    put16(out, 1);
    put16(out, uint32_t(s.bitCount));
    put32(out, 0);
    put32(out, rowBytes * uint32_t(s.height));
    put32(out, 0);
    put32(out, 0);
    put32(out, s.colorsUsed);
    put32(out, 0);
    for (uint32_t c : s.table) {
        out += char(c & 0xFF);
        out += char((c >> 8) & 0xFF);
        out += char((c >> 16) & 0xFF);
        out += char(0);
    }
    out.append(rowBytes * uint32_t(s.height), '\0');
    return out;
}

// A full 256-entry table whose entry i is (red i, green 255 - i, blue i / 2).
inline std::vector<uint32_t> rampTable(int entries) {
    std::vector<uint32_t> table;
    for (int i = 0; i < entries; ++i)
        table.push_back(uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(i / 2));
    return table;
}

// An icon file written by Qt's ICO writer.
inline void writeIcon(const std::filesystem::path& file, QColor colour, int size = 48) {
    std::filesystem::create_directories(file.parent_path());
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(QString::fromStdString(file.string()), "ICO");
}

// A named pipe with no writer: opening it for reading the usual way waits forever.
inline void makePipe(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    ::mkfifo(file.c_str(), 0600);
}

// A data name leading from `folder` up to the root and down to `target` ("/dev/zero"),
// written with backslashes as a description file would: "..\..\dev\zero".
inline std::string upToRoot(const std::filesystem::path& folder, std::string_view target) {
    std::string name;
    for (const auto& part : folder.relative_path())
        if (!part.empty())
            name += "..\\";
    for (char c : target.substr(1))
        name += c == '/' ? '\\' : c;
    return name;
}

// A device that gives a text when read, then the end: a terminal with the text typed on
// it. /dev/zero cannot tell a device never read from one read and found empty; this can.
class TextDevice {
  public:
    explicit TextDevice(std::string_view text) : controller_(::posix_openpt(O_RDWR | O_NOCTTY)) {
        EXPECT_GE(controller_, 0);
        EXPECT_EQ(::grantpt(controller_), 0);
        EXPECT_EQ(::unlockpt(controller_), 0);
        path_ = ::ptsname(controller_);
        // The terminal's end-of-file character (Ctrl-D) at a line's start ends the reading.
        const std::string typed = std::string(text) + "\x04";
        EXPECT_EQ(::write(controller_, typed.data(), typed.size()), ssize_t(typed.size()));
    }
    ~TextDevice() { ::close(controller_); }
    TextDevice(const TextDevice&) = delete;
    TextDevice& operator=(const TextDevice&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    int controller_;
    std::filesystem::path path_;
};

} // namespace demobrowser::test
