// Names a medium gives: a map name for the engine's command line and a data name below
// the CD. What the checks let through must be harmless however it was crafted.
#include "common/cdpath.h"
#include "common/medium/folder_medium.h"
#include "launcher/core/install/map_name.h"
#include "launcher/core/install/medium_path.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace launcher::core;

namespace {

// A small medium beside a folder it must not reach: a level folder in any case, a link that
// stays on it and links that leave it. Made once, removed at exit.
struct CraftedMedium {
    fs::path top;
    fs::path root;
    std::unique_ptr<common::medium::FolderMedium> medium;
    CraftedMedium() {
        char pattern[] = "/tmp/medium-names-fuzz-XXXXXX";
        top = ::mkdtemp(pattern);
        root = top / "cd";
        fs::create_directories(root / "Levels" / "GV1");
        fs::create_directories(top / "outside");
        std::ofstream(root / "Levels" / "GV1" / "gv1.bsp") << "level";
        std::ofstream(top / "outside" / "secret") << "secret";
        fs::create_directory_symlink("GV1", root / "Levels" / "inner");
        fs::create_directory_symlink(top / "outside", root / "Levels" / "away");
        fs::create_symlink("../../../outside/secret", root / "Levels" / "GV1" / "up");
        medium = std::make_unique<common::medium::FolderMedium>(root);
    }
    ~CraftedMedium() {
        std::error_code ec;
        fs::remove_all(top, ec);
    }
};

// True when `path`, its links followed, lies in `root`: compared as text, unlike liesWithin.
bool reallyInside(const fs::path& path, const fs::path& root) {
    std::error_code ec;
    const std::string inner = fs::weakly_canonical(path, ec).string();
    const std::string outer = fs::canonical(root).string();
    return !ec && (inner == outer || inner.starts_with(outer + "/"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (install::isPlainMapName(text)) {
        // One word the engine reads as a file name, never a separator or an option.
        if (text.empty() || text.size() > install::kMapNameLimit || text.front() == '-')
            __builtin_trap();
        for (char c : text)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
                __builtin_trap();
    } else {
        try {
            install::requirePlainMapName(text, "T");
            __builtin_trap();
        } catch (const install::MapNameError& e) {
            // The message is one line of printable bytes, whatever the name held.
            for (const char* p = e.what(); *p; ++p)
                if (static_cast<unsigned char>(*p) < 0x20)
                    __builtin_trap();
        }
    }
    if (install::staysBelow(text)) {
        // Lexically the name cannot climb above the folder it is read from.
        const fs::path root("/medium/root");
        const fs::path joined = (root / common::toSlashes(text)).lexically_normal();
        if (std::mismatch(root.begin(), root.end(), joined.begin(), joined.end()).first != root.end())
            __builtin_trap();
    }
    try {
        install::requireStaysBelow(text);
        if (!install::staysBelow(text))
            __builtin_trap();
    } catch (const install::MediumPathError&) {
        if (install::staysBelow(text))
            __builtin_trap();
    }
    // What the installer copies from: on the medium once every link is followed.
    static const CraftedMedium crafted;
    try {
        const std::string resolved = install::resolveOnMedium(text, *crafted.medium);
        if (!reallyInside(crafted.root / resolved, crafted.root))
            __builtin_trap();
    } catch (const install::MediumPathError&) {
    }
    return 0;
}
