// A level record becomes the running board: the board's own copies of the record (only the drop
// paths are shared), the tuned moves, the seed, the element tables with their defaults, holes and
// drop path ends, and the records the board refuses.

#include "board/GameArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "home/DebugSwitch.h"
#include "board/stage/StageData.h"
#include "platform/testing/TestHost.h"
#include "play/FixStageStepManager.h"
#include "player/GlobalVars.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/level/LevelBuilder.h"

namespace tovanest {
namespace {

using E = GameElements;
using testing::LevelBuilder;

// The record as read from the file, without the loader's checks.
std::unique_ptr<StageData> Read(const LevelBuilder& level) {
    auto data = StageData::FromJson(level.Json());
    // EXPECT_NE records a failure but does not stop the test, so a record that fails to parse
    // still comes back as null and the callers dereference it straight away.
    EXPECT_NE(data, nullptr);
    return data;
}

// Both corners of Rect belong to the level: (0, 0) to (2, 2) gives a 3 by 3 board. The tests below
// rely on (2, 0) being a cell and on (5, 5) lying outside.
LevelBuilder Square(int seed = 1234) { return LevelBuilder().Full().Stage(5).Steps(25).Colors(4).Seed(seed).Rect(0, 0, 2, 2); }

class GameAreaSetupTest : public ::testing::Test {
protected:
    GameAreaSetupTest() { area.Init(); }
    // These switches are static and outlive the fixture, so a value left set here would change the
    // move count in whichever test runs next.
    ~GameAreaSetupTest() override {
        FixStageStepManager::DynFixStep = 0;
        DebugSwitch::EditStageMode = false;
        App::ClearUserType(App::UserType::HighValue);
    }

    // Declared before the board, so it is constructed first and destroyed last.
    platform::TestHost host;
    GameArea area;
};

// Writes to the board's side after loading, then reads the record back: a container that was still
// shared would show the new value there.
TEST_F(GameAreaSetupTest, TheBoardPlaysOnCopiesAndSharesOnlyTheDropPaths) {
    auto data = Read(Square().Goal(1, 2, 10));
    ASSERT_TRUE(area.RefreshStageData(*data, -1));

    area.GridDatas[1][1]->Grids[5].color = TBlockColor::Color4;
    area.CollectTargets[0]->currentNum = 9;
    area.DropData.begin()->second.normalPercent = 3;
    (*area.GridSettings[0])[0] = 0;
    area.ColorWeight.push_back(2);

    EXPECT_EQ(data->Cell(1, 1).Grids[5].color, TBlockColor::None);
    EXPECT_EQ(data->CollectTargets[0].currentNum, 0);
    EXPECT_EQ(data->dropData.target.begin()->second.normalPercent, 100);
    EXPECT_TRUE(data->HasGridFlag(0, 0));
    EXPECT_TRUE(data->ColorWeight.target.empty());
    // The same pointer on both sides: whatever is written to a path through the board also shows
    // in the level record.
    EXPECT_EQ(area.GridDatas[1][1]->Path.get(), data->Cell(1, 1).Path.get());
}

// A tenth of the moves, rounded down, is taken off: 25 loses 2 and leaves 23, while 9 loses
// nothing. This needs a high-value player, a stage above 30, a normal level, the first skin and no
// level-edit mode. A dynamic count above zero replaces the level's count outright, 18 instead of
// 25, but not in level-edit mode or on a time-reward level.
TEST_F(GameAreaSetupTest, NormalLevelsTuneTheirMoves) {
    testing::RecordingLoader& loader = testing::StartApp(host);
    struct Case {
        const char* name;
        StageData::StageType type;
        int stage;
        int moves;
        bool highValue;
        bool secondEdition;
        bool editMode;
        int dynamic;
        int expected;
    };
    using T = StageData::StageType;
    const Case cases[] = {
        {"high-value player past stage 30", T::Normal, 31, 25, true, false, false, 0, 23},
        {"a tenth of 30", T::Normal, 31, 30, true, false, false, 0, 27},
        {"a tenth of 9 is nothing", T::Normal, 31, 9, true, false, false, 0, 9},
        {"stage 30", T::Normal, 30, 25, true, false, false, 0, 25},
        {"second edition", T::Normal, 31, 25, true, true, false, 0, 25},
        {"level-edit mode", T::Normal, 31, 25, true, false, true, 0, 25},
        {"not high-value", T::Normal, 31, 25, false, false, false, 0, 25},
        {"dynamic count", T::Normal, 5, 25, false, false, false, 18, 18},
        {"dynamic count in level-edit mode", T::Normal, 5, 25, false, false, true, 18, 25},
        {"time-reward level", T::TimeReward, 31, 25, true, false, false, 18, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = Read(Square().Stage(c.stage).Steps(c.moves).Set("Type", static_cast<int>(c.type)));
        // Each round sets every switch both ways, because the user type, skin and statics would
        // otherwise carry over from the case before.
        if (c.highValue) {
            App::SetUserType(App::UserType::HighValue);
        } else {
            App::ClearUserType(App::UserType::HighValue);
        }
        loader.Skin = c.secondEdition ? AppSkin::Skin2() : AppSkin::Solvane();
        DebugSwitch::EditStageMode = c.editMode;
        FixStageStepManager::DynFixStep = c.dynamic;
        // The tuning happens inside this call, so all switches must be in place before it.
        ASSERT_TRUE(area.RefreshStageData(*data, -1));
        EXPECT_EQ(area.TotalStep, c.expected);
        EXPECT_EQ(area.LeftSteps(), c.expected);
        EXPECT_EQ(area.UseSteps, 0);
    }
}

TEST_F(GameAreaSetupTest, TheSeedIsTheLevelsUnlessOneIsGiven) {
    host.step(9, 0.3f);  // 2.7 s since the scene loaded
    struct Case {
        int recordSeed;
        int argument;
        int seed;
        // What the random source was seeded with. It differs from the board's Seed only when the
        // level has none: Seed then stays 0 and the source gets the clock value, 2.7 s cut to 2,
        // times 1000.
        int sourceSeed;
    };
    const Case cases[] = {
        {1234, -1, 1234, 1234},
        {1234, 55, 55, 55},
        {0, -1, 0, 2000},  // no seed of its own: whole seconds since the scene loaded, times 1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordSeed);
        auto data = Read(Square(c.recordSeed));
        ASSERT_TRUE(area.RefreshStageData(*data, c.argument));
        EXPECT_EQ(area.Seed, c.seed);
        EXPECT_EQ(area.m_gameRandom.GetSeed(), c.sourceSeed);
    }
}

TEST_F(GameAreaSetupTest, ElementTablesTakeTheLevelsEntriesAboveZeroAndDefaultsOtherwise) {
    auto data = Read(Square());
    // Shorter than the board's 62 entries and zero but for one, so the defaults are tested both
    // for zero entries and for elements past the end of the level's list.
    data->ElementLayerIndex.assign(50, 0);
    data->ElementLayerIndex[static_cast<std::size_t>(E::Bomb)] = 9;
    data->ElementFlyBombScore.assign(50, 0);
    data->ElementFlyBombScore[static_cast<std::size_t>(E::Ice)] = 77;
    ASSERT_TRUE(area.RefreshStageData(*data, -1));

    // Fatal checks, since the loop below indexes both tables up to 61.
    ASSERT_EQ(area.ElementLayerIndex.size(), 62u);
    ASSERT_EQ(area.ElementFlyBombScore.size(), 62u);
    for (int e = 0; e < 62; ++e) {
        const auto element = static_cast<E>(e);
        SCOPED_TRACE(e);
        // Bomb is overridden only here and Ice only in the scores, so each also shows that one
        // table's entry does not leak into the other.
        EXPECT_EQ(area.ElementLayerIndex[static_cast<std::size_t>(e)],
                  element == E::Bomb ? 9 : GameRule::GetElementLayer(element));
        EXPECT_EQ(area.ElementFlyBombScore[static_cast<std::size_t>(e)],
                  element == E::Ice ? 77 : GameRule::FlyBombScroe(element));
    }
}

TEST_F(GameAreaSetupTest, CellsWithoutSlotsAreHolesAndPathEndsAreListed) {
    auto data = Read(Square().RawCell(1, 1, {}));
    // Cells are numbered x + 9 * y, so 9 is (0, 1) and 11 is (2, 1); -1 stands for no cell.
    auto path = [&](int x, int y, std::vector<int> from, int to) {
        data->Cell(x, y).Path->fromGrids = std::move(from);
        data->Cell(x, y).Path->toGrid = to;
    };
    path(0, 0, {-1, -1, -1, -1}, 9);   // pieces enter here and move on to (0, 1)
    path(0, 1, {0, -1, -1, -1}, -1);   // pieces come from (0, 0) and stop here
    path(0, 2, {-1, -1, -1, -1}, -1);  // no path
    // A start needs only a next cell and no feeder. (2, 1) is not given this cell as its feeder,
    // so it is not listed as an end.
    path(2, 0, {-1, -1, -1, -1}, 11);
    ASSERT_TRUE(area.RefreshStageData(*data, -1));

    EXPECT_FALSE(area.HasGridDatas(1, 1, false));
    EXPECT_TRUE(area.HasGridDatas(1, 0, false));
    EXPECT_EQ(area.m_dropPathStarts, (std::vector<Position>{{0, 0}, {2, 0}}));
    EXPECT_EQ(area.m_dropPathEnds, (std::vector<Position>{{0, 1}}));

    // A path without from-cells is refused, and the board keeps the level it has.
    auto broken = Read(Square().Rect(5, 5, 6, 6));
    // An empty list is not the same as four times -1, which is the valid way to say that nothing
    // leads here.
    broken->Cell(6, 6).Path->fromGrids.clear();
    std::string error;
    EXPECT_FALSE(area.RefreshStageData(*broken, -1, &error));
    EXPECT_EQ(error, "a drop path without from-cells at (6,6)");
    // The bad path is in the last cell of the rectangle, so a board that took cells over before
    // checking them all would already hold (5, 5).
    EXPECT_FALSE(area.HasGridDatas(5, 5, false));
    EXPECT_TRUE(area.HasGridDatas(1, 0, false));
}

}  // namespace
}  // namespace tovanest
