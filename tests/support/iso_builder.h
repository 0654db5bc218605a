#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// One directory record as an ISO 9660 folder holds it.
struct IsoRecord {
    IsoRecord(std::string name, std::uint32_t sector, std::uint32_t bytes, std::uint8_t flags = 0,
              std::string systemUse = {})
        : name(std::move(name)), sector(sector), bytes(bytes), flags(flags), systemUse(std::move(systemUse)) {
    }
    std::string name; // as recorded: "FILE.TXT;1", or "\0" / "\1" for "." and ".."
    std::uint32_t sector;
    std::uint32_t bytes;
    std::uint8_t flags; // 2: folder, 0x80: more extents follow
    std::string systemUse;
};

inline constexpr std::uint8_t kFolder = 2;

// A small ISO 9660 image written sector by sector, so that a test can put any fault in it.
class IsoBuilder {
  public:
    explicit IsoBuilder(std::uint32_t sectors) : image_(std::size_t{sectors} * 2048, '\0') {}

    // The primary descriptor at sector 16 and the terminator after it.
    IsoBuilder& primary(std::uint32_t rootSector, std::uint32_t rootBytes) {
        std::string pvd(2048, '\0');
        pvd[0] = 1;
        pvd.replace(1, 5, "CD001");
        pvd[6] = 1;
        both32(pvd, 80, static_cast<std::uint32_t>(image_.size() / 2048));
        pvd[128] = 0x00;
        pvd[129] = 0x08; // 2048 bytes a block, little endian half
        pvd[130] = 0x08;
        pvd.replace(156, 34, record({std::string(1, '\0'), rootSector, rootBytes, kFolder, {}}));
        put(16, pvd);
        std::string end(2048, '\0');
        end[0] = static_cast<char>(255);
        end.replace(1, 5, "CD001");
        put(17, end);
        return *this;
    }

    // A Joliet descriptor in place of the terminator, which moves one sector on; names in
    // this tree are UCS-2 big endian.
    IsoBuilder& joliet(std::uint32_t rootSector, std::uint32_t rootBytes) {
        std::string svd(image_.substr(16 * 2048, 2048));
        svd[0] = 2;
        svd.replace(88, 3, "%/E");
        svd.replace(156, 34, record({std::string(1, '\0'), rootSector, rootBytes, kFolder}));
        std::string end(image_.substr(17 * 2048, 2048));
        put(17, svd);
        put(18, end);
        return *this;
    }

    static std::string ucs2(std::u16string_view name) {
        std::string out;
        for (const char16_t unit : name) {
            out += static_cast<char>(unit >> 8);
            out += static_cast<char>(unit & 0xff);
        }
        return out;
    }

    // A folder's records at `sector`: "." (with `dotSystemUse`) and ".." first, then `records`.
    IsoBuilder& folder(std::uint32_t sector, std::uint32_t parent, const std::vector<IsoRecord>& records,
                       std::string_view dotSystemUse = {}) {
        std::string bytes = record({std::string(1, '\0'), sector, 2048, kFolder, std::string(dotSystemUse)}) +
                            record({std::string(1, '\1'), parent, 2048, kFolder, {}});
        for (const IsoRecord& r : records)
            bytes += record(r);
        put(sector, bytes);
        return *this;
    }

    IsoBuilder& put(std::uint32_t sector, std::string_view bytes) {
        image_.replace(std::size_t{sector} * 2048, bytes.size(), bytes);
        return *this;
    }

    const std::string& image() const { return image_; }

    static std::string record(const IsoRecord& r) {
        std::string out(33, '\0');
        out += r.name;
        if (r.name.size() % 2 == 0)
            out += '\0';
        out += r.systemUse;
        out[0] = static_cast<char>(out.size());
        both32(out, 2, r.sector);
        both32(out, 10, r.bytes);
        out[25] = static_cast<char>(r.flags);
        out[28] = out[31] = 1;
        out[32] = static_cast<char>(r.name.size());
        return out;
    }

  private:
    static void both32(std::string& out, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = static_cast<char>(value >> (8 * i));
            out[at + 7 - i] = static_cast<char>(value >> (8 * i));
        }
    }

    std::string image_;
};

} // namespace testsupport
