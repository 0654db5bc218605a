#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel::core {

// The detail text as the pane shows it: the file's bytes with their own line breaks,
// read as a line reader reads them (pieces ending after a line feed or after 255
// bytes); a zero byte ends the piece it stands in. Empty when the file cannot be read.
std::string detailText(std::string_view fileBytes);
std::string readDetailFile(const std::filesystem::path& file);

} // namespace vantrel::core
