#pragma once

#include "common/medium/medium.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common::medium {

// A run of a file's bytes on the data track.
struct Extent {
    std::uint64_t offset = 0; // bytes from the start of the data track
    std::uint64_t bytes = 0;
};

struct IsoNode {
    std::string name;
    EntryKind kind = EntryKind::file;
    std::uint64_t size = 0;
    std::vector<Extent> extents;
    std::vector<std::uint32_t> children; // in byte order of their names
    std::uint32_t parent = 0;
    bool interleaved = false; // stored in interleaved units: not read
};

// Fills a buffer from a byte offset of the data track (2048 data bytes a sector).
using DataReader = std::function<void(std::uint64_t offset, std::span<std::byte> buffer)>;

// The directory tree of an ISO 9660 volume, read whole once: Joliet names when the volume
// has them, else Rock Ridge names, else the plain names without ";1" and a trailing '.'.
class IsoVolume {
  public:
    // Throws ImageFault when there is no volume, a folder is reached twice, or a folder or
    // file lies past the track's `dataBytes`.
    IsoVolume(std::uint64_t dataBytes, const DataReader& read);

    const IsoNode& root() const { return nodes_.front(); }
    const IsoNode& node(std::uint32_t index) const { return nodes_[index]; }
    // The node at a medium path spelt exactly; nothing when there is none.
    const IsoNode* find(std::string_view path) const;
    // The child named exactly `name`, else the first named so without regard to ASCII case.
    const IsoNode* findChild(const IsoNode& folder, std::string_view name) const;
    std::string pathOf(const IsoNode& node) const;

  private:
    const IsoNode* exactChild(const IsoNode& folder, std::string_view name) const;

    std::vector<IsoNode> nodes_;
};

} // namespace common::medium
