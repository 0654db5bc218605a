/*
 * Gives each test a directory of its own on disk. SetUp names it after the process id and the
 * running test, so parallel processes do not meet, and tests fill it with write and read files
 * back with contents.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A fresh folder per test under the temporary folder, removed afterwards.
class ScratchFolder : public testing::Test {
  protected:
    void SetUp() override {
        // A parameterised test's names hold slashes ("Types/OpenFolderTest"): one folder, not a tree.
        std::string name = std::string("common-") + std::to_string(::getpid()) + "-" +
                           testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                           testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = std::filesystem::temp_directory_path() / name;
        // A run that died before TearDown can have left files here under the same process id.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        // The unnamed stream closes when this statement ends, so the bytes are in the file before
        // its path is returned.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return folder_ / name;
    }
    static std::string contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path folder_;
};
