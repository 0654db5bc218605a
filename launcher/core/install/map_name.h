#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace launcher::core::install {

// A map name from the catalogue that the engine must not be given.
class MapNameError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Quake keeps "maps/NAME.bsp" in a 64-byte path.
inline constexpr size_t kMapNameLimit = 64 - 1 - (sizeof("maps/.bsp") - 1);

// A map name is a file name without extension: letters, digits, '_' and '-', not starting
// with '-' (an engine would read it as an option). Anything else after "+map" could reach
// the engine's console as further commands (';', a line break, " +exec").
bool isPlainMapName(std::string_view name);

// Throws MapNameError naming the level and showing the name, when it is not plain.
void requirePlainMapName(std::string_view name, std::string_view title = {});

} // namespace launcher::core::install
