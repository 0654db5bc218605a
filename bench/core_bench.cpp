// Drives the launcher core's long operations for the comparison scripts, with live
// progress, paint and cue callbacks standing in for a screen.
//   maketree DIR FANOUT DEPTH         a tree of empty folders
//   walk ROOT SETTINGS                a full Quake search of ROOT (finds nothing)
//   makelevel CD MEGABYTES FILES FOLDERS
//                                     CD/levels.csv and CD/levels/big with the level
//   install CD QUAKE SETTINGS         installs the level "Big" into the Quake folder
//   locate HOME SETTINGS RUNS         finds Quake in HOME by the known places and by the walk,
//                                     RUNS times each, and prints the median times
#include "common/medium/medium.h"
#include "launcher/core/catalogue/catalogue.h"
#include "launcher/core/install/installer.h"
#include "launcher/core/quake/locator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace launcher::core;

namespace {

struct CountingFeedback : Feedback {
    int position = 0;
    long steps = 0, paints = 0, cues = 0;
    std::string status;
    void setStatus(const std::string& text) override { status = text; }
    int progress() const override { return position; }
    void setProgress(int p) override {
        position = p;
        ++steps;
    }
    void repaint() override { ++paints; }
    void playCue(const std::string&) override { ++cues; }
};

void makeTree(const fs::path& dir, int fanout, int depth) {
    if (depth == 0)
        return;
    for (int i = 0; i < fanout; ++i) {
        fs::path sub = dir / std::to_string(i);
        fs::create_directory(sub);
        makeTree(sub, fanout, depth - 1);
    }
}

void makeLevel(const fs::path& cd, long megabytes, int files, int folders) {
    fs::path level = cd / "levels" / "big";
    long bytesPerFile = megabytes * 1024 * 1024 / files;
    std::string block(bytesPerFile, '\0');
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char((i * 2654435761u) >> 13);
    for (int f = 0; f < files; ++f) {
        fs::path folder = level / ("folder" + std::to_string(f % folders));
        fs::create_directories(folder);
        std::ofstream(folder / ("file" + std::to_string(f) + ".bsp"), std::ios::binary) << block;
    }
    std::ofstream(cd / "levels.csv", std::ios::binary)
        << "Title,Directory,DirSize,LevelName\r\nBig,big," << megabytes * 1024 * 1024 << ",big1\r\n";
}

// The median milliseconds of `runs` searches of `home`, each from an empty settings store;
// nothing when a search misses Quake.
std::optional<double> timeSearches(const fs::path& home, const fs::path& settings, int runs,
                                   bool knownPlaces) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        fs::remove(settings);
        CountingFeedback ui;
        quake::QuakeSearch search{settings, {home.string()}, ""};
        if (knownPlaces)
            search.places = UserPlaces{home, home / ".local/share", home / "no-system", "", ""};
        auto start = std::chrono::steady_clock::now();
        std::string found = quake::searchForQuake("", search, ui);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (found.empty())
            return std::nullopt;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int usage() {
    std::fputs("usage: launcher_core_bench maketree|walk|makelevel|install|locate ...\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage();
    const std::string& command = args[0];
    if (command == "maketree" && args.size() == 4) {
        fs::create_directories(args[1]);
        makeTree(args[1], std::stoi(args[2]), std::stoi(args[3]));
    } else if (command == "walk" && args.size() == 3) {
        CountingFeedback ui;
        std::string found = quake::searchForQuake("", {args[2], {args[1]}, ""}, ui);
        std::fprintf(stderr, "walk: %ld steps, %ld paints, %ld cues%s\n", ui.steps, ui.paints, ui.cues,
                     found.empty() ? "" : " (found Quake)");
    } else if (command == "makelevel" && args.size() == 5) {
        makeLevel(args[1], std::stol(args[2]), std::stoi(args[3]), std::stoi(args[4]));
    } else if (command == "install" && args.size() == 4) {
        CountingFeedback ui;
        catalogue::NullCatalogueView view;
        catalogue::Catalogue catalogue(common::medium::openMedium(args[1]));
        catalogue.loadLevels("levels", args[3], view);
        std::string quakeDir = fs::path(args[2]).string() + "/";
        install::InstallSetup setup{catalogue, view, ui, quakeDir, {args[3], {}, ""}};
        if (!install::install(setup, "Big")) {
            std::fprintf(stderr, "install: not installed (%s)\n", ui.status.c_str());
            return 1;
        }
        std::fprintf(stderr, "install: %ld steps, %ld paints\n", ui.steps, ui.paints);
    } else if (command == "locate" && args.size() == 4) {
        int runs = std::max(1, std::stoi(args[3]));
        auto known = timeSearches(args[1], args[2], runs, true);
        auto walked = timeSearches(args[1], args[2], runs, false);
        if (!known || !walked) {
            std::fprintf(stderr, "locate: Quake not found by the %s\n", known ? "walk" : "known places");
            return 1;
        }
        std::printf("locate: known place %.3f ms, walk %.1f ms\n", *known, *walked);
    } else {
        return usage();
    }
    return 0;
}
