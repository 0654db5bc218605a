#pragma once

// The reading screens' tests share one set-up: the sample CD current, a context with a
// main screen for placement and the version, and the files a test changes put back afterwards.
#include "launcher/screens/launcher_context.h"
#include "launcher/screens/main_screen.h"
#include "tests/launcher/widget/reports.h"
#include "tests/launcher/widget/test_places.h"
#include "tests/support/sample_cd.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace readingtest {

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReadingScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::enterSampleCd();
        testsupport::reports().clear();
        main = std::make_unique<launcher::screens::MainScreen>(context, nullptr);
        main->move(40, 30);
    }

    void TearDown() override {
        for (const auto& [file, bytes] : saved_) {
            std::error_code ec;
            std::filesystem::remove(file, ec);
            if (bytes) {
                std::ofstream out(file, std::ios::binary);
                out << *bytes;
            }
        }
    }

    // Replaces a file of the sample CD (nullopt removes it) until the test ends.
    void replaceFile(const std::filesystem::path& file, std::optional<std::string> bytes) {
        if (!saved_.count(file)) {
            std::optional<std::string> old;
            if (std::filesystem::exists(file))
                old = readBytes(file);
            saved_[file] = old;
        }
        std::error_code ec;
        std::filesystem::remove(file, ec);
        if (bytes) {
            std::ofstream out(file, std::ios::binary);
            out << *bytes;
        }
    }

    launcher::screens::LauncherContext context{testsupport::launcherPlaces(), testsupport::sampleMedium()};
    std::unique_ptr<launcher::screens::MainScreen> main;

  private:
    std::map<std::filesystem::path, std::optional<std::string>> saved_;
};

} // namespace readingtest
