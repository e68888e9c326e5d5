// A level's board from its level file: the first fill of a seeded level (a golden picture, the
// same on every start), the retry that starts the same board again, the level that never offers
// a swap, and the levels the board refuses.

#include "play/GameLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/MatchConfig.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/util/CountDownManager.h"
#include "framework/util/Timer.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/device/Log.h"
#include "platform/json/Value.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"
#include "player/InfiniteItemManager.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/level/LevelBuilder.h"
#include "tests/level/LevelFileTest.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;
using testing::LevelBuilder;
using testing::Picture;
using testing::Rows;

constexpr const char* kNoStart = "找了500次也没找到可用开局!策划请检查掉落配置!";

// Six rows: five full ones and a shorter sixth; (4, 2) holds a blue piece set by the designer.
LevelBuilder SmallLevel(int seed) {
    return LevelBuilder().Full().Stage(7).Steps(20).Colors(4).Seed(seed).Goal(1, 1, 20).Rect(0, 0, 8, 4).Rect(1, 5, 7, 5).Layer(
        4, 2, LevelBuilder::PieceSlot, LevelBuilder::Block, 3, 1);
}

class GameLogicSetupTest : public testing::LevelFileTest {
protected:
    static void LoadLevel(const LevelBuilder& level) { LevelFileTest::LoadLevel(level.Json()); }
    std::string Board() const { return Picture(*logic->gameArea, 6); }
};

// No line of three and no 2 x 2 square anywhere; the designer's blue piece at (4, 2). Blue is
// frequent: the colour assist is on while the board is empty, and gave blue two more entries.
const std::string kSeed1234 = Rows({/*    0 1 2 3 4 5 6 7 8 */
                                    /*0*/ "G G B R B B R B Y",
                                    /*1*/ "Y B G B Y B B Y B",
                                    /*2*/ "B B Y R B G B B R",
                                    /*3*/ "Y R Y Y G B Y Y R",
                                    /*4*/ "B B R Y B B Y G Y",
                                    /*5*/ "# B B G R Y R G #"});

TEST_F(GameLogicSetupTest, ASeededLevelFillsTheSameFirstBoardOnEveryStart) {
    LoadLevel(SmallLevel(1234));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Start();
        EXPECT_EQ(Board(), kSeed1234);
        EXPECT_TRUE(logic->m_bAvailable);
        EXPECT_EQ(logic->m_gameFlow, TGameFlow::EGameState_Playing);
        EXPECT_TRUE(logic->gameArea->m_blocks[4][2]->fixedColor);
        EXPECT_TRUE(logic->Help(false));
    }
    EXPECT_FALSE(Log::contains(LogLevel::Error, kNoStart));

    LoadLevel(SmallLevel(4321));
    Start();
    EXPECT_NE(Board(), kSeed1234);
}

TEST_F(GameLogicSetupTest, ARetryStartsTheSameBoardAgain) {
    LoadLevel(SmallLevel(1234));
    Start();
    GameArea& area = *logic->gameArea;
    ASSERT_EQ(GridEatingCommand::Area, &area);

    // Play changes the board, its goals, its moves and the drop cursor of a path it shares with
    // the level record.
    area.MakeBlockFree(0, 0);
    area.MakeBlockFree(1, 0);
    area.CollectTargets[0]->currentNum = 7;
    area.LeftSteps(3);
    area.m_gameRandom.Next();
    StageData::PathData& path = *GlobalVars::CurStageData->Cell(3, 0).Path;
    ASSERT_EQ(area.GridDatas[3][0]->Path.get(), &path);
    path.DropType(StageData::PathDropType::Path);
    path.DropCurPos(Position(3, 1));
    path.DropOffset(0.5f);
    path.CurFromIndex(2);
    path.CurSlantIndex(1);

    logic->ClearGame();
    EXPECT_FALSE(logic->m_bAvailable);
    EXPECT_EQ(Board(), Rows({"# # # # # # # # #", "# # # # # # # # #", "# # # # # # # # #", "# # # # # # # # #",
                             "# # # # # # # # #", "# # # # # # # # #"}));

    ASSERT_TRUE(logic->Init(-1));
    EXPECT_EQ(Board(), kSeed1234);
    EXPECT_EQ(area.CollectTargets[0]->currentNum, 0);
    EXPECT_EQ(area.LeftSteps(), 20);
    EXPECT_EQ(path.DropType(), StageData::PathDropType::None);
    EXPECT_EQ(path.DropCurPos(), Position::UnAvailablePos);
    EXPECT_EQ(path.DropOffset(), 0.0f);
    EXPECT_EQ(path.CurFromIndex(), 0);
    EXPECT_EQ(path.CurSlantIndex(), 0);
}

TEST_F(GameLogicSetupTest, ALevelWithoutAnySwapIsPlayedWithItsLastOf501Fills) {
    // One column of three cells: no swap can ever line up three.
    LoadLevel(LevelBuilder().Full().Stage(3).Steps(10).Colors(3).Seed(77).Rect(4, 0, 4, 2));
    logic = std::make_unique<GameLogic>();  // the first board of the process fills the piece pool
    const int idsBefore = GameBlock::NextId();
    ASSERT_TRUE(logic->Init(-1));

    EXPECT_EQ(Log::count(LogLevel::Error, kNoStart), 1u);
    // Every rejected fill freed its three pieces; the last one stays on the board.
    EXPECT_EQ(GameBlock::NextId() - idsBefore, 500 * 3);
    for (int y = 0; y < 3; ++y) EXPECT_NE(logic->gameArea->m_blocks[4][y], nullptr) << y;
    EXPECT_EQ(logic->m_gameFlow, TGameFlow::EGameState_Playing);
    EXPECT_FALSE(logic->Help(false));
}

TEST_F(GameLogicSetupTest, TheFirstFillTakesTheFlyBombTargetsAndClearingTheBoardForgetsThem) {
    constexpr int kIce = 8;
    constexpr int kIceSlot = 4;
    LoadLevel(SmallLevel(1234).Layer(2, 2, kIceSlot, kIce, 0, 2).Layer(6, 1, kIceSlot, kIce, 0, 1));
    Start();
    FlyBombManager& flyBombs = *logic->FlyBombManager;
    // The level's cells are copied without layer writes: the targets come from the snapshot of the
    // filled board (ice scores 4 by default).
    EXPECT_EQ(flyBombs.SnapShot.gridSnapshot[2][2], (FlyBombGridSnapShot{2, 4}));
    EXPECT_EQ(flyBombs.SnapShot.gridSnapshot[6][1], (FlyBombGridSnapShot{1, 4}));
    EXPECT_EQ(flyBombs.SnapShot.GetGridListAvaliableCount(), 2);

    flyBombs.StartFlyBombs({4, 2}, 0.0f, false, GameElements::Bomb);
    flyBombs.SnapShot.AddAimingPos(Position(2, 2).ToInt());
    logic->ClearGame();
    EXPECT_EQ(flyBombs.GetFlyBombCount(), 0);
    EXPECT_EQ(flyBombs.SnapShot.gridSnapshot[2][2].canHitCount, 0);
    EXPECT_EQ(flyBombs.SnapShot.AimingCount({2, 2}), 0);

    // A retry takes them again.
    ASSERT_TRUE(logic->Init(-1));
    EXPECT_EQ(flyBombs.SnapShot.GetGridListAvaliableCount(), 2);
}

TEST_F(GameLogicSetupTest, PiecesTheDesignerPlacedTakeTheirKindInTheFirstFill) {
    using Value = platform::json::Value;
    constexpr int kFukubukuro = 51;
    constexpr int kIceCage = 25;
    const int bag = 2 + 9 * 1;  // cell (2, 1)
    LoadLevel(SmallLevel(1234)
                  .Layer(2, 1, LevelBuilder::PieceSlot, kFukubukuro, 0, 1)
                  .Layer(6, 3, LevelBuilder::PieceSlot, kIceCage, 0, 3)  // a cage without cage data
                  .Set("FukubukuroDatas", LevelBuilder::KeyedMap({bag}, {Value{{"Weight", Value::array({0, 0, 5, 0, 0})}}})));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Start();
        const GameArea& area = *logic->gameArea;
        const GameBlock* lucky = area.m_blocks[2][1];
        ASSERT_NE(lucky, nullptr);
        EXPECT_EQ(lucky->Element(), GameElements::Fukubukuro);
        EXPECT_EQ(lucky->subElement, GameElements::Bomb);  // the only weight
        EXPECT_EQ(lucky->color, TBlockColor::None);
        const GameBlock* cage = area.m_blocks[6][3];
        ASSERT_NE(cage, nullptr);
        EXPECT_EQ(cage->Element(), GameElements::Block);
        EXPECT_EQ(cage->hp, 1);
        EXPECT_NE(cage->color, TBlockColor::None);
        EXPECT_EQ(area.GridDatas[6][3]->Grids[LevelBuilder::PieceSlot].hp, 1);
        EXPECT_EQ(logic->gameArea->m_blocks[4][2]->color, TBlockColor::Color3);
    }
}

TEST_F(GameLogicSetupTest, TheColourAssistStartsOnUnlessTheLevelOrItsBoostersCloseIt) {
    struct Case {
        const char* name;
        bool closed;
        std::vector<GameItem> boosters;
        bool assisted;
    };
    const Case cases[] = {
        {"an empty board is short of pieces", false, {}, true},
        {"no booster chosen", false, {GameItem::None}, true},
        {"the level closes it", true, {}, false},
        {"a booster chosen before the level", false, {GameItem::ItemInGame_Hammer}, false},
        {"the rainbow chosen before the level", false, {GameItem::ItemPreGame_Rainbow}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLevel(SmallLevel(1234).Set("CloseSubWeight", c.closed));
        GameLogic::StartStageItemList = c.boosters;
        Start();
        EXPECT_EQ(logic->useSubWeight, c.assisted);
        EXPECT_EQ(logic->gameArea->SubColorWeight.empty(), !c.assisted);
    }
    GameLogic::StartStageItemList.clear();
}

TEST_F(GameLogicSetupTest, AnUnlimitedBoosterInForceKeepsTheColourAssistOff) {
    platform::TestHost host;
    CountDownManager countDowns;
    countDowns.Load();
    LoadLevel(SmallLevel(1234));
    for (GameItem unlimited : {GameItem::Item_InfiniteRainbow, GameItem::Item_InfiniteBomb, GameItem::Item_InfiniteLine}) {
        SCOPED_TRACE(ToString(unlimited));
        InfiniteItemManager::StartInfiniteItem(unlimited, 30, "Reward");
        Start();
        EXPECT_FALSE(logic->useSubWeight);
        countDowns.RemoveCountDown(InfiniteItemManager::GetKey(unlimited));
        countDowns.Update();
    }
    InfiniteItemManager::StartInfiniteItem(GameItem::Item_InfiniteHeart, 30, "Reward");  // not a booster
    Start();
    EXPECT_TRUE(logic->useSubWeight);
}

TEST_F(GameLogicSetupTest, ALevelTheBoardCannotTakeIsReportedAndLeavesTheBoardUnavailable) {
    using Value = platform::json::Value;
    const Value threeGoals = Value::array({Value{{"targetNum", 1}, {"color", 1}, {"target", 1}},
                                           Value{{"targetNum", 0}, {"color", 0}, {"target", 0}},
                                           Value{{"targetNum", 0}, {"color", 0}, {"target", 0}}});
    Value budgets = Value::array();
    for (int i = 0; i < 8; ++i) budgets.push_back(Value{{"element", 0}, {"totalCount", 0}});
    struct Case {
        const char* name;
        LevelBuilder level;
        const char* reason;
    };
    Case cases[] = {
        {"short cell", LevelBuilder().Full().Rect(0, 0, 2, 2).RawCell(1, 1, std::vector<Value>(5, LevelBuilder::Slot(0, 0, 0))),
         "a cell with 5 slots at (1,1)"},
        {"three goals", LevelBuilder().Rect(0, 0, 2, 2).Set("CollectTargets", threeGoals), "fewer than 4 goals: 3"},
        {"eight budgets", LevelBuilder().Full().Rect(0, 0, 2, 2).Set("dropCount", budgets), "more than 7 drop budgets: 8"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        // Read without the file checks, as a record that reached the board some other way.
        GlobalVars::CurStageData = StageData::FromJson(c.level.Stage(12).Json());
        ASSERT_NE(GlobalVars::CurStageData, nullptr);
        GlobalVars::CurStageNum = 12;
        logic.reset();
        logic = std::make_unique<GameLogic>();
        EXPECT_FALSE(logic->Init(-1));
        EXPECT_FALSE(logic->m_bAvailable);
        EXPECT_TRUE(Log::contains(LogLevel::Error, std::string("Load stage:12 error!") + c.reason));
        EXPECT_FALSE(logic->gameArea->HasGridDatas(0, 0, false));
    }

    Log::clear();
    GlobalVars::CurStageData.reset();
    EXPECT_FALSE(logic->Init(-1));
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Load stage:12 error!no level record"));
}

}  // namespace
}  // namespace tovanest
