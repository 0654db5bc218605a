#pragma once

#include "common/files.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace common::medium {

// One file of a disc image, opened read-only; reads at an offset, so that several threads
// may read at once.
class ImageFile {
  public:
    // Throws MediumError naming the file when it cannot be opened or is not a regular file.
    explicit ImageFile(const std::filesystem::path& path);
    // Wraps a descriptor that is already open (an in-memory file in the fuzz targets).
    ImageFile(UniqueFd fd, std::string name);

    const std::string& name() const { return name_; }
    // For a copy the kernel makes; readAt() is the way to read.
    int descriptor() const { return fd_.get(); }
    std::uint64_t size() const { return size_; }
    // Fills the whole buffer from `offset`; throws MediumError when the file ends first or
    // cannot be read.
    void readAt(std::uint64_t offset, std::span<std::byte> buffer) const;

  private:
    UniqueFd fd_;
    std::string name_;
    std::uint64_t size_ = 0;
};

} // namespace common::medium
