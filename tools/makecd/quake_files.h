#pragma once

#include <string>
#include <utility>
#include <vector>

// The smallest files of Quake's own formats that a real engine accepts: enough for a
// dedicated server to load a level, and for the sample Quake folder to look real.
namespace makecd::quake {

// A version 29 BSP: one plane (the floor z = 0), one node, an empty leaf above it and
// the solid leaf below, one clip node, one model; no faces, textures or lighting. The
// entities are worldspawn (with `message`) and an info_player_start.
std::string tinyBsp(const std::string& message);

// A PACK archive holding the given (name, bytes) files.
std::string pack(const std::vector<std::pair<std::string, std::string>>& files);

// An alias model (IDPO version 6) of one triangle, one 8x8 skin and one frame.
std::string tinyAliasModel();

// A WAD2 with no lumps.
std::string emptyWad();

// gfx/pop.lmp: the 256 bytes whose presence marks the registered game.
std::string registeredMarker();

// id1/pak0.pak and pak1.pak of the sample Quake: what a dedicated server opens besides
// progs.dat, the registered marker in pak1 as in the real game.
std::string samplePak0();
std::string samplePak1();

} // namespace makecd::quake
