// Cue sheets come beside the images players download.
#include "common/medium/cue_sheet.h"
#include "common/medium/image_fault.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace common::medium;
    try {
        const CueSheet sheet = parseCueSheet(std::string_view(reinterpret_cast<const char*>(data), size));
        std::vector<std::uint64_t> sizes;
        // Sizes differ from file to file (1,000,000, then 1,007,777), so a track measured against
        // another file's size can show up.
        for (std::size_t i = 0; i < sheet.files.size(); ++i)
            sizes.push_back(1'000'000 + i * 7'777);
        // The file index is checked first because the later conditions use it to look up a size,
        // and the start before it is subtracted.
        for (const Track& track : cueTracks(sheet, sizes))
            // Every track stays inside its file.
            if (track.file >= sizes.size() || track.start > sizes[track.file] ||
                track.sectors * track.stride > sizes[track.file] - track.start)
                __builtin_trap();
    } catch (const ImageFault&) {
    }
    return 0;
}
