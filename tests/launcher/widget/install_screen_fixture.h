/*
 * Prepares a complete install screen for each test, on real files in a temporary Quake folder.
 * SetUp depends on its order: the folder is filled first, then MainScreen is built, then quakeDir
 * is set, and only then is InstallScreen built on the same context. Base can be replaced by a
 * parameterised gtest class. A SetUp overridden in a derived class has to call this one.
 */
#pragma once

#include "launcher/screens/install_screen.h"
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/level_list_box.h"
#include "launcher/screens/main_screen.h"
#include "tests/launcher/widget/reports.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace testsupport {

// The install screen shown over the sample CD, with a fresh Quake folder (quake.exe beside
// an empty id1) found in this run, an empty settings store and plenty of room.
template <typename Base = ::testing::Test> class InstallScreenFixture : public Base {
  protected:
    // 2^40, so that the result does not depend on the disk of the machine running the tests.
    static constexpr std::uint64_t kPlenty = std::uint64_t(1) << 40;

    void SetUp() override {
        enterSampleCd();
        reports().clear();
        quake = makeTempDir("quake");
        std::filesystem::create_directories(quake / "id1");
        std::ofstream(quake / "quake.exe") << "#!/bin/sh\n";
        main = std::make_unique<launcher::screens::MainScreen>(context, nullptr);
        context.quakeDir = quake.string() + "/";
        install = std::make_unique<launcher::screens::InstallScreen>(context);
        // Replaces the real query; a test may assign its own function afterwards to play a full
        // disk.
        install->freeSpace = [](const std::string&) { return std::optional<std::uint64_t>(kPlenty); };
        install->show();
    }
    static QStringList titles(const launcher::screens::LevelListBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    std::filesystem::path quake;
    // Declared before the two screens and so destroyed after them, as both are built on it.
    launcher::screens::LauncherContext context{launcherPlaces(), sampleMedium()};
    std::unique_ptr<launcher::screens::MainScreen> main;
    std::unique_ptr<launcher::screens::InstallScreen> install;
};

} // namespace testsupport
