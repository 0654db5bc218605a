#pragma once

// Libraries opened at run time, for a feature few runs use: their loading and relocation are
// then not paid at every start. A library is opened once and never closed.
namespace common {

// The library of `soname` (its stable name, the one a player's machine has), with the
// libraries it depends on; null when it cannot be opened.
void* openLibrary(const char* soname);

// The address of `name` in `library` or in one it depends on; null when neither has it.
void* librarySymbol(void* library, const char* name);

} // namespace common
