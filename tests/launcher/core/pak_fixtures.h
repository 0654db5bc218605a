#pragma once

// Small pak files that hold the names of Quake's editions, never their data.

#include <cstdint>
#include <string>
#include <vector>

namespace launcher::core::testing {

inline void putInt32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xff);
}

// A PACK archive holding the named files, each a few bytes.
inline std::string pakHolding(const std::vector<std::string>& names) {
    std::string data, directory;
    for (const auto& name : names) {
        std::string entry = name;
        entry.resize(56, '\0');
        putInt32(entry, std::uint32_t(12 + data.size()));
        putInt32(entry, 4);
        directory += entry;
        data += "data";
    }
    std::string pak = "PACK";
    putInt32(pak, std::uint32_t(12 + data.size()));
    putInt32(pak, std::uint32_t(directory.size()));
    return pak + data + directory;
}

// What the editions' pak0.pak hold, in short.
inline const std::vector<std::string> kSharewarePak0 = {"gfx.wad", "progs.dat", "maps/start.bsp",
                                                        "maps/e1m1.bsp", "maps/e1m8.bsp"};
inline const std::vector<std::string> kOriginalPak1 = {"gfx/pop.lmp", "maps/e2m1.bsp", "maps/e4m8.bsp",
                                                       "maps/end.bsp"};
inline const std::vector<std::string> kRereleasePak0 = {"gfx.wad",       "progs.dat",     "maps/start.bsp",
                                                        "maps/e1m1.bsp", "MAPS/E2M1.BSP", "maps/e3m1.bsp",
                                                        "maps/e4m1.bsp", "maps/end.bsp"};

} // namespace launcher::core::testing
