// A Nero image's trailer and the chunks it points at, read from an in-memory file.
#include "common/medium/image_fault.h"
#include "common/medium/medium.h"
#include "common/medium/nrg_trailer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace common::medium;
    // The reader wants a file descriptor, so the input goes into an anonymous file in memory and
    // nothing is left on disk.
    common::UniqueFd fd(::memfd_create("nrg", MFD_CLOEXEC));
    // Failing to set up the file says nothing about the parser, so such an input is passed over.
    if (fd.get() < 0 ||
        common::writeAll(fd.get(), std::string_view(reinterpret_cast<const char*>(data), size)) != 0)
        return 0;
    try {
        // The image file takes over the descriptor here; fd must not be used afterwards.
        const ImageFile file(std::move(fd), "fuzz.nrg");
        for (const Track& track : readNrgTracks(file))
            if (track.start > size || track.sectors * track.stride > size - track.start)
                __builtin_trap();
    } catch (const ImageFault&) {
    } catch (const MediumError&) {
    }
    return 0;
}
