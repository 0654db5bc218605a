#include "launcher/core/settings/settings.h"

#include <gtest/gtest.h>

using namespace launcher::core;

namespace {

// A level with thousands of copied files reads back whole; repeated names keep the first
// spelling and the last text, also across a section that appears twice.
TEST(SettingsParse, RepeatedNamesAndLargeSections) {
    auto sections =
        settings::ini::parse("[Keep]\nFile1=a\nfile1=b\n[Main]\nQuakeDir=/q/\n[KEEP]\nFILE1=c\nFile2=d\n");
    ASSERT_EQ(sections.size(), 2u);
    ASSERT_EQ(sections[0].values.size(), 2u);
    EXPECT_EQ(sections[0].values[0].name, "File1");
    EXPECT_EQ(sections[0].values[0].text, "c");
    EXPECT_EQ(sections[0].values[1].text, "d");

    std::vector<settings::SettingsStore::Section> big{{"Level", {}}};
    for (int i = 1; i <= 20000; ++i)
        big[0].values.push_back({"File" + std::to_string(i), "/quake/Grimvale/maps/f" + std::to_string(i)});
    auto back = settings::ini::parse(settings::ini::serialize(big));
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].values.size(), 20000u);
    EXPECT_EQ(back[0].values[19999].text, "/quake/Grimvale/maps/f20000");
}

} // namespace
