// A whole small ISO 9660 volume: the input is the image from its sector 16 on (the sectors
// before hold nothing the reader looks at), read through an in-memory sector source.
#include "common/medium/image_fault.h"
#include "common/medium/iso9660.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace common::medium;
    std::vector<std::byte> image(16 * 2048);
    image.insert(image.end(), reinterpret_cast<const std::byte*>(data),
                 reinterpret_cast<const std::byte*>(data) + size);
    const DataReader read = [&](std::uint64_t offset, std::span<std::byte> buffer) {
        if (offset > image.size() || buffer.size() > image.size() - offset)
            throw MediumError("fuzz.iso: ends before the data it should hold");
        if (!buffer.empty()) // an empty span may have no data pointer at all
            std::memcpy(buffer.data(), image.data() + offset, buffer.size());
    };
    try {
        const IsoVolume volume(image.size(), read);
        std::vector<const IsoNode*> pending{&volume.root()};
        std::byte head[4096];
        while (!pending.empty()) {
            const IsoNode* node = pending.back();
            pending.pop_back();
            const std::string path = volume.pathOf(*node);
            if (volume.find(path) != node)
                __builtin_trap();
            // Every extent lies inside the image.
            for (const Extent& extent : node->extents) {
                if (extent.bytes > 0 &&
                    (extent.offset > image.size() || extent.bytes > image.size() - extent.offset))
                    __builtin_trap();
                read(extent.offset, std::span(head).first(static_cast<std::size_t>(
                                        std::min<std::uint64_t>(extent.bytes, sizeof head))));
            }
            for (std::size_t i = 0; i < node->children.size(); ++i) {
                const IsoNode& child = volume.node(node->children[i]);
                if (i > 0 && !(volume.node(node->children[i - 1]).name < child.name))
                    __builtin_trap();
                if (volume.findChild(*node, child.name) != &child)
                    __builtin_trap();
                pending.push_back(&child);
            }
        }
    } catch (const ImageFault&) {
    } catch (const MediumError&) {
    }
    return 0;
}
