#include "launcher/core/quake/package_version.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using launcher::core::quake::installedPackageVersion;

const char* const kStatus = "Package: quakespasm-data\n"
                            "Status: install ok installed\n"
                            "Version: 9.9-1\n"
                            "\n"
                            "Package: quakespasm\n"
                            "Status: install ok installed\n"
                            "Description: engine\n"
                            " Version: 7.7-1\n"
                            "Version: 0.95.1+dfsg-2\n"
                            "\n"
                            "Package: darkplaces\n"
                            "Status: deinstall ok config-files\n"
                            "Version: 0~20180412-1\n"
                            "\n"
                            "Package: fteqw\n"
                            "Status: install ok installed\n"
                            "Version: 1:5.0~svn6100-1\n"
                            "\n"
                            "Package: odd\n"
                            "Status: install ok installed\n"
                            "Version: 1.0;rm -rf\n";

TEST(PackageVersion, TheUpstreamVersionOfAnInstalledPackage) {
    const struct {
        const char* package;
        std::optional<std::string> version;
    } cases[] = {
        {"quakespasm", "0.95.1"},     // repack suffix and revision dropped; a field's
                                      // continuation line is no field
        {"quakespasm-data", "9.9"},   // a longer name is another package
        {"darkplaces", std::nullopt}, // removed, its configuration kept
        {"fteqw", "5.0"},             // the epoch dropped
        {"odd", std::nullopt},        // what is not a version is not shown
        {"ironwail", std::nullopt},   // not there
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(installedPackageVersion(std::string_view(kStatus), c.package), c.version) << c.package;
    EXPECT_EQ(installedPackageVersion(std::string_view("Package: quakespasm\nVersion: 1-1\n"), "quakespasm"),
              std::nullopt)
        << "no status: not installed";
}

// A desktop's file is megabytes and read 64 KiB at a time: a paragraph across two pieces, or
// cut after any of its lines, is found as in the whole file.
TEST(PackageVersion, ReadFromAFileOfManyParagraphs) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("package-status-" + std::to_string(::getpid()));
    const std::string paragraphStart =
        "Package: pad\nStatus: install ok installed\nVersion: 1.0-1\nDescription: ";
    for (size_t shift = 0; shift < 120; shift += 3) {
        SCOPED_TRACE(shift);
        // Filler, then the paragraphs above from 64 KiB less `shift` on.
        std::string status;
        const size_t fillTo = 64 * 1024 - shift;
        while (status.size() + 2 * paragraphStart.size() + 200 < fillTo)
            status += paragraphStart + std::string(status.size() % 97, 'x') + "\n\n";
        status +=
            paragraphStart + std::string(fillTo - status.size() - paragraphStart.size() - 2, 'x') + "\n\n";
        ASSERT_EQ(status.size(), fillTo);
        status += kStatus;
        std::ofstream(file, std::ios::binary) << status;
        for (const char* package : {"quakespasm", "quakespasm-data", "darkplaces", "fteqw", "odd", "pad"})
            EXPECT_EQ(installedPackageVersion(file, package),
                      installedPackageVersion(std::string_view(status), package))
                << package;
    }
    std::filesystem::remove(file);
    EXPECT_EQ(installedPackageVersion(file, "quakespasm"), std::nullopt);
}

} // namespace
