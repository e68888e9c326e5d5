// Every level file shipped under assets/ must load, pass the level-file checks and be playable by
// the authoring rules: every playable cell has 11 slots with a piece in the piece layer (a plain
// one, a special, or a piece kind the level editor may place there), the Generate flag on every
// cell that starts with a piece, a refill rule on every cell pieces enter at (the top of a
// column, or the start of a drop path), and exactly four goal slots with at least one goal.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/GameRule.h"
#include "board/StageEditorUitil.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/json/Document.h"
#include "tests/level/StageFiles.h"

namespace tovanest {
namespace {

namespace fs = std::filesystem;
using testing::LevelFiles;
using testing::ReadText;

TEST(LevelFilesTest, EveryLevelFileLoadsAndIsPlayable) {
    const int pieceLayer = GameRule::GetElementLayer(GameElements::Block);
    for (const auto& file : LevelFiles()) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = ReadText(file);
        std::string error;
        auto data = LevelFileCheck::ReadLevel(text, &error);
        ASSERT_NE(data, nullptr) << error;
        EXPECT_TRUE(LevelFileCheck::CheckLevel(*data, &error)) << error;

        // Written by the game's own writer: compact, every member, in file order.
        EXPECT_EQ(data->ToJson(), text);

        EXPECT_EQ(data->MaxLayerCount, 11);
        EXPECT_EQ(data->MaxGameElementCount, 62);
        EXPECT_EQ(data->MaxGridFlagCount, 5);
        EXPECT_GE(data->ColorCount, 3);
        EXPECT_LE(data->ColorCount, 6);
        if (data->Type == StageData::StageType::Normal) EXPECT_GT(data->TotalStep, 0);
        else EXPECT_GT(data->StageDuration, 0);

        ASSERT_EQ(data->CollectTargets.size(), 4u);
        int goals = 0;
        for (const auto& goal : data->CollectTargets) {
            if (goal.target == GameElements::None) continue;
            ++goals;
            EXPECT_GT(goal.targetNum, 0);
        }
        EXPECT_GE(goals, 1);

        int playable = 0;
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 11; ++y) {
                const int index = x + 9 * y;
                if (!data->HasCell(x, y)) {
                    EXPECT_FALSE(data->HasGridFlag(index, 0)) << "hole " << x << "," << y;
                    continue;
                }
                ++playable;
                const auto& slots = data->Cell(x, y).Grids;
                ASSERT_EQ(slots.size(), 11u) << x << "," << y;
                // A piece on every cell: a plain one, a special, or a piece of its own kind (a
                // reward, a fruit, a paint can) set there by the level.
                const GameElements piece = slots[static_cast<std::size_t>(pieceLayer)].element;
                EXPECT_TRUE(StageEditorUitil::CanDropElement(piece)) << x << "," << y;
                EXPECT_GE(slots[static_cast<std::size_t>(pieceLayer)].hp, 1) << x << "," << y;
                for (std::size_t layer = 0; layer < slots.size(); ++layer) {
                    if (slots[layer].element == GameElements::None) continue;
                    EXPECT_EQ(static_cast<std::size_t>(GameRule::GetElementLayer(slots[layer].element)), layer)
                        << "element on a foreign layer at " << x << "," << y;
                }
                EXPECT_TRUE(data->HasGridFlag(index, 0)) << "no Generate flag at " << x << "," << y;

                // Pieces enter at the top cell of every run of cells in a column, or, on a level
                // that fills along drop paths, at every path start.
                const auto& path = data->Cell(x, y).Path;
                const bool pathStart = path && !path->fromGrids.empty() && path->fromGrids.front() == -1 && path->toGrid != -1;
                const bool entry = data->UsePathDrop ? pathStart : y == 0 || !data->HasCell(x, y - 1);
                if (entry) {
                    ASSERT_EQ(data->dropData.target.count(index), 1u) << "no refill rule at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(playable, 0);
        for (const auto& [index, drop] : data->dropData.target) {
            bool plain = false;
            for (const auto& config : drop.specialDropConfigs) plain |= config.element == GameElements::Block && config.hp >= 1;
            EXPECT_TRUE(plain) << "refill rule without plain pieces at " << index;
        }
    }
}

TEST(LevelFilesTest, LevelFilesAreContentOfTheStageBundle) {
    auto config = platform::json::parse(ReadText(fs::path(TOVANEST_SOURCE_DIR) / "assets" / "content.json"));
    ASSERT_TRUE(config);
    bool found = false;
    for (const auto& bundle : (*config)["bundles"]) {
        if (platform::json::getString(bundle, "name") != "datas/stage") continue;
        found = true;
        ASSERT_TRUE(bundle.contains("include"));
        EXPECT_EQ(bundle["include"], platform::json::Value::array({"datas/stage/**"}));
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tovanest
