#pragma once

#include <cstddef>

namespace launcher::platform {

// Zeroed memory whose pages all exist from the start. Writing a fresh picture otherwise
// takes one page fault per 4 KiB, and a fault costs far more than making the pages in
// one call (tenfold and more in a virtual machine).
//
// Returns null when the memory cannot be had; the caller falls back to ordinary memory.
void* allocatePopulated(std::size_t size);
// Frees what allocatePopulated returned; null is ignored. Fits QImage's cleanup function.
void freePopulated(void* memory);

} // namespace launcher::platform
