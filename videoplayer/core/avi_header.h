#pragma once

#include <QSize>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>

namespace videoplayer::core {

// The picture size an AVI file states in its header: the first video stream's format,
// else the main header's. Nothing when the bytes are not an AVI header or state no
// plausible size. Only the start of the file is needed.
std::optional<QSize> aviFrameSize(std::span<const std::byte> head);

// The same, read from the start of a file; nothing when it cannot be read.
std::optional<QSize> readAviFrameSize(const std::filesystem::path& file);

} // namespace videoplayer::core
