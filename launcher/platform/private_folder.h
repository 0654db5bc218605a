#pragma once

#include <string>

namespace launcher::platform {

// A folder only this user can reach: a real directory (not a link) that the user owns,
// with no rights for group or others. Anything else may be another user's trap.
bool isPrivateFolder(const std::string& path);

// Makes `path` with mode 0700 when it is missing; true when it is then private.
bool makePrivateFolder(const std::string& path);

} // namespace launcher::platform
