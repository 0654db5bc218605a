/*
 * Copies what getenv returns into a string, so later changes to the environment do not alter the
 * result.
 */
#include "common/environment.h"

#include <cstdlib>

namespace common {

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::string environmentText(const char* name) {
    return environmentValue(name).value_or("");
}

} // namespace common
