#pragma once

#include <filesystem>

namespace testsupport {

// A sample CD written by the real generator once per test program, in a fresh
// temporary folder; settings go to a private config folder beside it.
const std::filesystem::path& sampleRoot();

// Makes the sample CD folder current (the launcher reads its data relative to it) and
// empties the private config folder below.
void enterSampleCd();

// The config folder of every test of a process, for its settings store.
const std::filesystem::path& sampleConfigHome();

// A fresh empty folder below the system's temporary folder, removed at exit.
std::filesystem::path makeTempDir(const char* tag);

} // namespace testsupport
