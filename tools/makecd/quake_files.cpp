#include "tools/makecd/quake_files.h"

#include "tools/makecd/makecd.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace makecd::quake {
namespace {

void putFloat(std::string& out, float v) {
    put32(out, std::bit_cast<uint32_t>(v));
}
void putShort(std::string& out, int v) {
    put16(out, uint16_t(int16_t(v)));
}
void putInt(std::string& out, int v) {
    put32(out, uint32_t(v));
}

constexpr int kContentsEmpty = -1;
constexpr int kContentsSolid = -2;
constexpr int kPlaneZ = 2;

void putBounds(std::string& out, int low, int high) {
    for (int i = 0; i < 3; ++i)
        putShort(out, low);
    for (int i = 0; i < 3; ++i)
        putShort(out, high);
}

} // namespace

std::string tinyBsp(const std::string& message) {
    enum {
        entities,
        planes,
        textures,
        vertexes,
        visibility,
        nodes,
        texinfo,
        faces,
        lighting,
        clipnodes,
        leafs,
        marksurfaces,
        edges,
        surfedges,
        models,
        lumpCount
    };
    std::string lump[lumpCount];
    lump[entities] = "{\n\"classname\" \"worldspawn\"\n\"message\" \"" + message +
                     "\"\n}\n{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 24\"\n}\n";
    lump[entities] += '\0';
    // The floor: normal (0 0 1), distance 0.
    for (float v : {0.f, 0.f, 1.f, 0.f})
        putFloat(lump[planes], v);
    putInt(lump[planes], kPlaneZ);
    // Node 0 splits on the floor: in front the empty leaf 1, behind the solid leaf 0.
    putInt(lump[nodes], 0);
    putShort(lump[nodes], -2); // leaf 1
    putShort(lump[nodes], -1); // leaf 0
    putBounds(lump[nodes], -256, 256);
    putShort(lump[nodes], 0);
    putShort(lump[nodes], 0);
    putInt(lump[clipnodes], 0);
    putShort(lump[clipnodes], kContentsEmpty);
    putShort(lump[clipnodes], kContentsSolid);
    for (int contents : {kContentsSolid, kContentsEmpty}) {
        putInt(lump[leafs], contents);
        putInt(lump[leafs], -1); // no visibility data: everything is visible
        putBounds(lump[leafs], -256, 256);
        putShort(lump[leafs], 0);
        putShort(lump[leafs], 0);
        putInt(lump[leafs], 0); // ambient levels
    }
    for (float v : {-256.f, -256.f, -256.f, 256.f, 256.f, 256.f, 0.f, 0.f, 0.f})
        putFloat(lump[models], v);
    for (int v : {0, 0, 0, 0, 1, 0, 0}) // head nodes, visible leaves, first face, faces
        putInt(lump[models], v);

    std::string out;
    putInt(out, 29);
    size_t offset = 4 + lumpCount * 8;
    for (const std::string& l : lump) {
        putInt(out, int(offset));
        putInt(out, int(l.size()));
        offset += (l.size() + 3) & ~size_t(3);
    }
    for (const std::string& l : lump) {
        out += l;
        out.append(((l.size() + 3) & ~size_t(3)) - l.size(), '\0');
    }
    return out;
}

std::string pack(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string data, directory;
    for (const auto& [name, bytes] : files) {
        std::string entry = name.substr(0, 55);
        entry.resize(56, '\0');
        put32(entry, uint32_t(12 + data.size()));
        put32(entry, uint32_t(bytes.size()));
        directory += entry;
        data += bytes;
    }
    std::string out = "PACK";
    put32(out, uint32_t(12 + data.size()));
    put32(out, uint32_t(directory.size()));
    return out + data + directory;
}

std::string tinyAliasModel() {
    constexpr int skinSide = 8;
    std::string out = "IDPO";
    putInt(out, 6);
    for (float v : {1.f, 1.f, 1.f, 0.f, 0.f, 0.f, 16.f, 0.f, 0.f, 22.f}) // scale, origin, radius, eyes
        putFloat(out, v);
    for (int v : {1, skinSide, skinSide, 3, 1, 1, 0, 0}) // skins, skin size, verts, tris, frames, sync, flags
        putInt(out, v);
    putFloat(out, 16.f);
    putInt(out, 0); // a single skin
    out.append(skinSide * skinSide, '\x0f');
    for (int v : {0, 0, 0, 0, 7, 0, 0, 0, 7}) // texture coordinates
        putInt(out, v);
    for (int v : {1, 0, 1, 2}) // one triangle, facing front
        putInt(out, v);
    putInt(out, 0); // a single frame
    out += std::string("\0\0\0\0\x10\x10\x10\0", 8);
    std::string name = "stand";
    name.resize(16, '\0');
    out += name;
    out += std::string("\0\0\0\0\x10\0\0\0\0\x10\0\0", 12);
    return out;
}

std::string emptyWad() {
    std::string out = "WAD2";
    put32(out, 0);
    put32(out, 12);
    return out;
}

std::string registeredMarker() {
    static const uint16_t kMarker[128] = {
        0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x6600, 0x0000,
        0x0000, 0x0000, 0x6600, 0x0000, 0x0000, 0x0066, 0x0000, 0x0000, 0x0000, 0x0000, 0x0067, 0x0000,
        0x0000, 0x6665, 0x0000, 0x0000, 0x0000, 0x0000, 0x0065, 0x6600, 0x0063, 0x6561, 0x0000, 0x0000,
        0x0000, 0x0000, 0x0061, 0x6563, 0x0064, 0x6561, 0x0000, 0x0000, 0x0000, 0x0000, 0x0061, 0x6564,
        0x0064, 0x6564, 0x0000, 0x6469, 0x6969, 0x6400, 0x0064, 0x6564, 0x0063, 0x6568, 0x6200, 0x0064,
        0x6864, 0x0000, 0x6268, 0x6563, 0x0000, 0x6567, 0x6963, 0x0064, 0x6764, 0x0063, 0x6967, 0x6500,
        0x0000, 0x6266, 0x6769, 0x6a68, 0x6768, 0x6a69, 0x6766, 0x6200, 0x0000, 0x0062, 0x6566, 0x6666,
        0x6666, 0x6666, 0x6562, 0x0000, 0x0000, 0x0000, 0x0062, 0x6364, 0x6664, 0x6362, 0x0000, 0x0000,
        0x0000, 0x0000, 0x0000, 0x0062, 0x6662, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0061,
        0x6661, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x6500, 0x0000, 0x0000, 0x0000,
        0x0000, 0x0000, 0x0000, 0x0000, 0x6400, 0x0000, 0x0000, 0x0000};
    // Stored big-endian.
    std::string out;
    for (uint16_t v : kMarker) {
        out += char(v >> 8);
        out += char(v & 0xFF);
    }
    return out;
}

std::string samplePak0() {
    return pack({{"gfx.wad", emptyWad()}, {"progs/player.mdl", tinyAliasModel()}});
}

std::string samplePak1() {
    return pack({{"gfx/pop.lmp", registeredMarker()}, {"maps/start.bsp", tinyBsp("The sample start")}});
}

} // namespace makecd::quake
