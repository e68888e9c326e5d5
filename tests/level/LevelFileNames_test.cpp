// The level files shipped under assets/ carry their asset names (the level-file loading and
// play checks are in LevelFiles_test.cpp).

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/level/StageFiles.h"

namespace tovanest {
namespace {

namespace fs = std::filesystem;
using testing::kStageDir;
using testing::LevelFiles;
using testing::ReadText;

TEST(LevelFilesTest, SampleLevelsExistUnderTheirAssetNames) {
    const auto files = LevelFiles();
    ASSERT_GE(files.size(), 4u);
    const std::regex name(R"(Stage([1-9][0-9]*)_([1-9][0-9]*)\.txt)");
    for (const auto& file : files) {
        const std::string base = file.filename().string();
        EXPECT_TRUE(std::regex_match(base, name)) << base;
    }
    EXPECT_TRUE(fs::exists(kStageDir / "Stage1_1.txt"));  // the fallback variant of the first stage
    EXPECT_TRUE(fs::exists(kStageDir / "Stage1_2.txt"));

    const std::string version = ReadText(kStageDir / "StageVersion.txt");
    EXPECT_TRUE(std::regex_match(version, std::regex("[0-9]+"))) << version;
}

}  // namespace
}  // namespace tovanest
