// makecd OUTDIR: writes the sample CD and everything around it below OUTDIR, then the
// CD as disc images in OUTDIR/images.
#include "tools/makecd/makecd.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <map>
#include <string>

namespace makecd {
namespace {
std::map<std::string, GeneratorFn>& generators() {
    static std::map<std::string, GeneratorFn> all;
    return all;
}
} // namespace

int registerGenerator(const char* name, GeneratorFn fn) {
    generators()[name] = fn;
    return 0;
}
} // namespace makecd

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makecd OUTDIR\n");
        return 2;
    }
    // Drawing text needs a GUI application, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        for (const auto& [name, fn] : makecd::generators()) {
            fn(std::filesystem::path(argv[1]));
            std::printf("makecd: %s written\n", name.c_str());
        }
        makecd::writeDiscImages(std::filesystem::path(argv[1]));
        std::printf("makecd: images written\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makecd: %s\n", e.what());
        return 1;
    }
    return 0;
}
