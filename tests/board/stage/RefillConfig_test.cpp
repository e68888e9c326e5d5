/*
 * Checks that setting up a board copies the level's generators and drop budgets, so that play uses
 * up the board's copies and leaves the level as loaded. One level is copied twice into the same
 * area, with the first copy partly spent in between, as on a retry.
 */
#include "board/stage/RefillConfig.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "board/GameArea.h"
#include "board/GameElements.h"
#include "board/stage/StageData.h"

namespace tovanest::stage {
namespace {

using E = GameElements;

TEST(RefillConfigTest, EverySetUpGivesTheBoardUnusedCopiesOfTheLevelsGenerators) {
    StageData level;
    DropData generator;
    generator.specialDropConfigs = {{1, E::Egg, 1}, {0, E::Block, 1}};
    level.dropData.target[4] = generator;
    level.dropData.target[13] = DropData{};
    level.dropCount[0] = TotalDropCount{E::Egg, 3};
    level.dropCount.resize(2);  // a level with fewer budget slots than the board

    GameArea area;
    area.DropData[40] = DropData{};  // left from an earlier level
    RefillConfig::CopyFromLevel(area, level);
    ASSERT_EQ(area.DropData.size(), 2u);
    EXPECT_EQ(area.DropData.count(40), 0u);
    DropData& copied = area.DropData.at(4);
    // Each call uses up one drop: the first entry allows one, so the second call moves on to the
    // next. Comparing addresses shows that the entries belong to the board's copy.
    EXPECT_EQ(copied.GetNormalDropConfig(), &copied.specialDropConfigs[0]);
    EXPECT_EQ(copied.GetNormalDropConfig(), &copied.specialDropConfigs[1]);
    EXPECT_TRUE(area.DropData.at(13).specialDropConfigs.empty());
    area.DropCountData[0]->totalCount = 0;

    // The loaded level was not counted: a retry starts again.
    EXPECT_EQ(level.dropData.target.at(4).specialDropConfigs[0].dropCount, 0);
    RefillConfig::CopyFromLevel(area, level);
    // Looked up again rather than read through `copied`, which the second set-up may have left
    // dangling.
    EXPECT_EQ(area.DropData.at(4).specialDropConfigs[0].dropCount, 0);
    // Slots past the level's two must still hold a value, with no element and a count of 0; slot 0
    // is back at 3 after being spent.
    for (std::size_t i = 0; i < area.DropCountData.size(); ++i) {
        ASSERT_TRUE(area.DropCountData[i].has_value()) << i;
        EXPECT_EQ(area.DropCountData[i]->element, i == 0 ? E::Egg : E::None) << i;
        EXPECT_EQ(area.DropCountData[i]->totalCount, i == 0 ? 3 : 0) << i;
    }
}

}  // namespace
}  // namespace tovanest::stage
