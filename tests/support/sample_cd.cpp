/*
 * Creates temporary folders for tests and removes them at normal process exit. Each folder goes
 * through makeTempDir, which enters it in one shared list whose destructor does the deleting. The
 * sample folder and the config folder are function-local statics, so the first call makes them and
 * later calls return the same path.
 */
#include "tests/support/sample_cd.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {
namespace {

struct TempDirs {
    std::vector<fs::path> dirs;
    ~TempDirs() {
        std::error_code ec;
        for (const auto& d : dirs)
            fs::remove_all(d, ec);
    }
};

TempDirs& temps() {
    static TempDirs all;
    return all;
}

} // namespace

fs::path makeTempDir(const char* tag) {
    std::string pattern = (fs::temp_directory_path() / (std::string("grimvale-") + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    temps().dirs.emplace_back(pattern);
    return pattern;
}

const fs::path& sampleRoot() {
    static const fs::path root = [] {
        fs::path dir = makeTempDir("sample");
        std::string command = std::string(GRIMVALE_MAKECD) + " '" + dir.string() + "' >/dev/null 2>&1";
        // Throwing here leaves the static unset, so the next call tries again in a new folder.
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("makecd failed");
        return dir;
    }();
    return root;
}

const fs::path& sampleConfigHome() {
    static const fs::path config = makeTempDir("config");
    return config;
}

void enterSampleCd() {
    fs::current_path(sampleRoot() / "cd");
    // Only the contents go, so the path returned earlier stays valid.
    for (const fs::directory_entry& entry : fs::directory_iterator(sampleConfigHome()))
        fs::remove_all(entry.path());
}

} // namespace testsupport
