/*
 * Wraps dlopen and dlsym so that a library that failed to open yields null symbols.
 */
#include "common/shared_library.h"

#include <dlfcn.h>

namespace common {

void* openLibrary(const char* soname) {
    return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void* librarySymbol(void* library, const char* name) {
    return library ? ::dlsym(library, name) : nullptr;
}

} // namespace common
