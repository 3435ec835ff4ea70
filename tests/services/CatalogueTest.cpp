// The catalogue of sibling apps: its entries per platform, display names and the unclaimed count.
#include "services/Helper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "tests/services/ServicesTest.h"

namespace {

using CatalogueTest = ServicesTest;

TEST_F(CatalogueTest, EighteenWellFormedEntriesWithTheirOwnKeys) {
    const auto entries = Helper::getIconInfos();
    ASSERT_EQ(entries.size(), 18u);
    std::set<std::string> icons, packages, playedKeys;
    for (const auto& entry : entries) {
        ASSERT_EQ(entry.size(), 5u);
        EXPECT_TRUE(entry[0].starts_with("link_") && entry[0].ends_with(".png")) << entry[0];
        EXPECT_FALSE(entry[1].empty());
        EXPECT_FALSE(entry[3].empty());
        icons.insert(entry[0]);
        packages.insert(entry[2]);
        playedKeys.insert(entry[3]);
    }
    // Two entries sharing a played key would pay one reward for two apps.
    EXPECT_EQ(icons.size(), entries.size());
    EXPECT_EQ(packages.size(), entries.size());
    EXPECT_EQ(playedKeys.size(), entries.size());
    EXPECT_EQ(Helper::getIconInfos(), entries) << "every call builds the same list";
}

TEST_F(CatalogueTest, OtherPlatformsHaveTwoMoreAfterTheSixteenth) {
    const auto android = Helper::getIconInfos();
    EXPECT_EQ(Helper::howManyCanGetBounus(), 18);
    engine::Device::setPlatform("ios");
    const auto other = Helper::getIconInfos();
    ASSERT_EQ(other.size(), 20u);
    EXPECT_EQ(std::vector(other.begin(), other.begin() + 16),
              std::vector(android.begin(), android.begin() + 16));
    EXPECT_EQ(std::vector(other.begin() + 18, other.end()), std::vector(android.begin() + 16, android.end()));
    EXPECT_EQ(other[16][3], "owl");
    EXPECT_EQ(other[17][3], "snow");
    EXPECT_EQ(Helper::howManyCanGetBounus(), 20);
    Helper::setPlayed("owl");
    EXPECT_EQ(Helper::howManyCanGetBounus(), 19);
    engine::Device::setPlatform({});
    EXPECT_EQ(Helper::howManyCanGetBounus(), 18) << "a mark of an app not in this catalogue";
}

TEST_F(CatalogueTest, DisplayNamesComeFromTheTextFile) {
    engine::Device::setLanguage("en");
    writeResource("Localized_en", "\"other_app_bubble\" = \"Bubble Bay\";\n");
    const auto entries = Helper::getIconInfos();
    EXPECT_EQ(entries[0][1], "Bubble Bay");
    EXPECT_EQ(entries[1][1], "other_app_jelly") << "a name the file lacks shows as its key";
}

TEST_F(CatalogueTest, NameKeysAreListedForTheTextFiles) {
    // With no text file every display name is its key; each must be in the list handed to the
    // authors of the text files, with a Japanese and an English name.
    std::ifstream list(CATALOGUE_NAMES_FILE);
    ASSERT_TRUE(list) << CATALOGUE_NAMES_FILE;
    std::map<std::string, std::vector<std::string>> names;
    for (std::string line; std::getline(list, line);) {
        auto fields = Helper::split(line, '\t');
        ASSERT_EQ(fields.size(), 3u) << line;
        names[fields[0]] = {fields[1], fields[2]};
    }
    for (const auto& entry : Helper::getIconInfos()) {
        const auto found = names.find(entry[1]);
        ASSERT_NE(found, names.end()) << entry[1];
        EXPECT_FALSE(found->second[0].empty() || found->second[1].empty()) << entry[1];
    }
}

TEST_F(CatalogueTest, UnclaimedCountDropsOncePerPlayedCatalogueApp) {
    const auto entries = Helper::getIconInfos();
    EXPECT_EQ(Helper::howManyCanGetBounus(), 18);

    Helper::setPlayed(entries[4][3]);
    EXPECT_EQ(Helper::howManyCanGetBounus(), 17);
    Helper::setPlayed(entries[4][3]);
    Helper::setPlayed("not_in_the_catalogue");
    EXPECT_EQ(Helper::howManyCanGetBounus(), 17);

    for (const auto& entry : entries) {
        Helper::setPlayed(entry[3]);
    }
    EXPECT_EQ(Helper::howManyCanGetBounus(), 0);
}

} // namespace
