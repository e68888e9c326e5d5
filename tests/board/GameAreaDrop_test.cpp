// Gravity and refill: generators fill their columns with staggered falls, pieces fall on or land,
// slide diagonally (alternating sides board-wide), pass through portals, and the board settles
// once per refill sequence.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "board/BlockState.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board/GridFlag.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/util/Timer.h"
#include "board/stage/StageData.h"
#include "platform/device/Log.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"

namespace tovanest {
namespace {

using testing::Picture;
using testing::Rows;
using E = GameElements;
using C = TBlockColor;

class GameAreaDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        area.ColorCount = 3;
        area.ColorWeight = {1};  // every new piece is R
        area.CollectTargets[0] = testing::Goal(E::Block, C::Color1, 99);  // goals still open
        SetClock(1.0f);
    }
    void TearDown() override {
        area.Init();  // empties every queue into the pool
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.MakeBlockFree(x, y);
        Timer::s_currentGameTime = 0.0f;
    }

    void Paint(const std::vector<std::string_view>& rows) { testing::Paint(area, rows); }
    void SetClock(float t) {
        Timer::s_currentGameTime = t;
        area.CurTime = t;
    }
    void Tick(float t) {
        SetClock(t);
        area.Update();
    }
    // A tick with everything at rest (it opens every column to slides), then one refill pass.
    bool Refill() {
        area.Droping = false;  // from before the board was painted again
        area.Update();
        return area.DropDown();
    }
    void Generator(int x, int y) { area.DropData[x + GameArea::Width * y].specialDropConfigs = {StageData::DropConfig(0, E::Block, 1)}; }
    GameBlock* At(int x, int y) const { return area.m_blocks[x][y]; }

    testing::EditorLogCapture capture;
    GameLogic logic;
    GameArea& area = *logic.gameArea;
};

TEST_F(GameAreaDropTest, AGeneratorFillsItsColumnBottomPieceFirstAndThePiecesLandWithDropDown) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # # . # # # #",
           /*1*/ "# # # # . # # # #",
           /*2*/ "# # # # . # # # #",
           /*3*/ "# # # # . # # # #"});
    Generator(4, 0);
    ASSERT_TRUE(Refill());
    // All four fall in from the row above the generator; the lowest at once, each one above 0.1 s
    // later, out of sight until then.
    for (int y = 0; y < 4; ++y) {
        SCOPED_TRACE(y);
        const GameBlock* piece = At(4, y);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->curState(), BlockState::Moving);
        EXPECT_EQ(piece->droppingFrom, Position(4, -1));
        EXPECT_FLOAT_EQ(piece->dropingStartTime, 1.0f + 0.1f * static_cast<float>(3 - y));
        EXPECT_EQ(piece->y_move, -100000);
    }

    // y_move = 110 * (10 t^2 + 9 t) - 110 * (rows to fall), toward zero.
    struct Step {
        float time;
        std::vector<int> yMoves;  // rows 0..3
        std::vector<BlockState> states;
    };
    using S = BlockState;
    const Step steps[] = {
        {1.05f, {-100000, -100000, -100000, -387}, {S::Moving, S::Moving, S::Moving, S::Moving}},
        {1.15f, {-100000, -100000, -277, -266}, {S::Moving, S::Moving, S::Moving, S::Moving}},
        // The lowest one has covered its four rows ((sqrt 241 - 9) / 20 = 0.326 s) ...
        {1.33f, {-79, -72, -44, 0}, {S::Moving, S::Moving, S::Moving, S::MovingEnd}},
        // ... and lands at the next tick: nothing below it, no column beside it.
        {1.34f, {-68, -59, -29, 0}, {S::Moving, S::Moving, S::Moving, S::Normal}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        Tick(step.time);
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(At(4, y)->y_move, step.yMoves[static_cast<std::size_t>(y)]) << "row " << y;
            EXPECT_EQ(At(4, y)->curState(), step.states[static_cast<std::size_t>(y)]) << "row " << y;
        }
    }
    EXPECT_EQ(At(4, 3)->LastAnimation(), "DropDown");
    EXPECT_EQ(At(4, 0)->LastAnimation(), "");

    for (int i = 0; i < 100 && At(4, 0)->curState() != BlockState::Normal; ++i) Tick(area.CurTime + 0.02f);
    EXPECT_EQ(Picture(area, 4), Rows({"# # # # R # # # #", "# # # # R # # # #", "# # # # R # # # #", "# # # # R # # # #"}));
    for (int y = 0; y < 4; ++y) EXPECT_EQ(At(4, y)->LastAnimation(), "DropDown") << "row " << y;
}

TEST_F(GameAreaDropTest, NothingIsRefilledWhileTheLevelHoldsItOrAGeneratorCannotMakeAPiece) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # # . # # # #",
           /*1*/ "# # # # . # # # #"});
    Generator(4, 0);
    area.StartWithoutDrop = true;
    EXPECT_FALSE(Refill());
    area.StartWithoutDrop = false;
    area.StopDropping = true;
    EXPECT_FALSE(Refill());
    EXPECT_EQ(Picture(area, 2), Rows({"# # # # . # # # #", "# # # # . # # # #"}));

    // A generator without rules: both cells stay empty and each one is reported.
    area.StopDropping = false;
    area.DropData[4].specialDropConfigs.clear();
    EXPECT_TRUE(Refill()) << "a free generator was found";
    EXPECT_EQ(Picture(area, 2), Rows({"# # # # . # # # #", "# # # # . # # # #"}));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "坐标(4,1)无法生成块,请检查掉落配置！"));
}

TEST_F(GameAreaDropTest, APieceThatArrivesOverAFreshHoleFallsOnWithoutLandingAndKeepsItsFall) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # G # # # # # #",
           /*1*/ "# # . # # # # # #",
           /*2*/ "# # B # # # # # #",
           /*3*/ "# # Y # # # # # #"});
    GameBlock* green = At(2, 0);
    ASSERT_TRUE(Refill());
    EXPECT_EQ(At(2, 1), green);
    Tick(1.1f);  // one row in 0.1 s
    EXPECT_EQ(green->curState(), BlockState::MovingEnd);

    area.MakeBlockFree(2, 2);
    Tick(1.12f);
    EXPECT_EQ(Picture(area, 4), Rows({"# # . # # # # # #", "# # . # # # # # #", "# # G # # # # # #", "# # Y # # # # # #"}));
    EXPECT_EQ(green->curState(), BlockState::Moving);
    EXPECT_EQ(green->LastAnimation(), "") << "no landing on the way";
    EXPECT_EQ(green->droppingFrom, Position(2, 0));
    EXPECT_FLOAT_EQ(green->dropingStartTime, 1.0f);
    EXPECT_EQ(green->y_move, -85) << "110 * (10 * 0.12^2 + 9 * 0.12) - 220";
}

TEST_F(GameAreaDropTest, DiagonalSlidesAlternateTheirSideAcrossTheBoardAndOnlySlideablePiecesSlide) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "R # G # # # B # Y",
           /*1*/ "P . P # # # P . P"});
    ASSERT_TRUE(Refill());
    // Left first at (1, 1), then the right one at (7, 1).
    EXPECT_EQ(Picture(area, 2), Rows({". # G # # # B # .", "P R P # # # P Y P"}));
    EXPECT_TRUE(area.m_bDropFromLeft);
    EXPECT_EQ(At(1, 1)->droppingFrom, Position(0, 0));
    EXPECT_EQ(At(1, 1)->curState(), BlockState::Moving);

    // The slide is linear: 0.1 s for one cell.
    Tick(1.05f);
    EXPECT_EQ(At(1, 1)->x_move, -55);
    EXPECT_EQ(At(1, 1)->y_move, -55);
    EXPECT_EQ(At(7, 1)->x_move, 55);

    // A piece that does not slide is passed over, whatever the preferred side.
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ ". # G # # # # # #",
           /*1*/ "P . P # # # # # #"});
    GameBlock* vase = testing::PlacePiece(area, {0, 0}, E::Vase, 1, C::None);
    ASSERT_TRUE(Refill());
    EXPECT_EQ(At(0, 0), vase);
    EXPECT_EQ(Picture(area, 2), Rows({". # . # # # # # #", "P G P # # # # # #"})) << "the vase shows as '.'";
    EXPECT_FALSE(area.m_bDropFromLeft);
}

TEST_F(GameAreaDropTest, NoSlideEntersAColumnBelowAPieceThatIsStillMoving) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # # # # # # #",
           /*1*/ "# B # # # # # # #",
           /*2*/ "R # G # # # # # #",
           /*3*/ "P . P # # # # # #"});
    GameBlock* blue = At(1, 1);
    blue->curState(BlockState::Moving);
    blue->droppingFrom = Position(1, 0);
    blue->dropingStartTime = 5.0f;  // waits
    const std::string before = Picture(area, 4);
    Tick(1.02f);  // the moving piece makes the tick refill, with column 1 locked from row 1
    EXPECT_TRUE(area.Droping);
    EXPECT_FALSE(area.DropDown());
    EXPECT_EQ(Picture(area, 4), before);

    // At rest: R slides into (1, 3), then B into the cell R left.
    blue->curState(BlockState::Normal);
    ASSERT_TRUE(Refill());
    EXPECT_EQ(Picture(area, 4), Rows({"# # # # # # # # #", "# . # # # # # # #", "B # G # # # # # #", "P R P # # # # # #"}));
}

struct WaitCase {
    const char* name;
    std::vector<std::string_view> rows;
    std::function<void(GameArea&)> hold;    // what keeps the refill waiting
    std::function<void(GameArea&)> change;  // one change, made between two refills
};

// A refill that found nothing to do is not done again while nothing it reads has changed: each of
// these changes alone must let the next refill move the piece it frees.
TEST_F(GameAreaDropTest, AWaitingRefillMovesOnceAnythingItReadsChanges) {
    const std::vector<WaitCase> cases = {
        {"the busy piece above the gap comes to rest",
         {/*0*/ "# # # # G # # # #",
          /*1*/ "# # # # . # # # #",
          /*2*/ "# # # # R # # # #"},
         [](GameArea& a) { a.m_blocks[4][0]->curState(BlockState::Eating); },
         [](GameArea& a) { a.m_blocks[4][0]->curState(BlockState::Normal); }},
        {"the cover on the gap goes",
         {/*0*/ "# # # # G # # # #",
          /*1*/ "# # # # . # # # #",
          /*2*/ "# # # # R # # # #"},
         [](GameArea& a) { a.SetLayer(4, 1, E::Box, 1, C::None); },
         [](GameArea& a) { a.ClearLayer(4, 1, E::Box); }},
        {"a piece is put above the gap as it is",
         {/*0*/ "# # # # . # # # #",
          /*1*/ "# # # # . # # # #",
          /*2*/ "B # # # R # # # #"},
         [](GameArea&) {},
         [](GameArea& a) { std::swap(a.m_blocks[4][0], a.m_blocks[0][2]); }},
        {"the piece beside the gap turns into one that slides",
         {/*0*/ "# # # f # # # # #",
          /*1*/ "# # # R . # # # #",
          /*2*/ "# # # G G # # # #"},
         [](GameArea&) {},
         [](GameArea& a) { a.m_blocks[3][0]->SetElement(E::Block, false); }},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(c.rows);
        c.hold(area);
        EXPECT_FALSE(Refill());
        const std::string waiting = Picture(area, 3);
        EXPECT_FALSE(area.DropDown()) << "nothing changed";
        c.change(area);
        EXPECT_TRUE(area.DropDown());
        EXPECT_NE(Picture(area, 3), waiting);
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < 3; ++y)
                if (At(x, y) != nullptr) At(x, y)->curState(BlockState::Normal);
    }
}

TEST_F(GameAreaDropTest, APortalCarriesItsEntrancePieceToTheExitAndHoldsTheExitForABusyOne) {
    const std::vector<std::string_view> board = {/*    0 1 2 3 4 5 6 7 8 */
                                                 /*0*/ "# # G # B # # # #",
                                                 /*1*/ "Y # P . P # # # #"};
    const auto portal = [&] {
        area.GridSettings.assign(GameArea::Width * GameArea::Height, std::nullopt);
        std::vector<int> flags(static_cast<std::size_t>(GridFlag::Max), 0);
        flags[static_cast<std::size_t>(GridFlag::Portal)] = 1;
        area.GridSettings[3 + GameArea::Width * 1] = flags;
        StageData::Portal record;
        record.from = Position(0, 1);
        area.PortalMap = {{3 + GameArea::Width * 1, record}};
    };

    // A portal transfer comes before a slide.
    Paint(board);
    portal();
    ASSERT_TRUE(Refill());
    EXPECT_EQ(Picture(area, 2), Rows({"# # G # B # # # #", ". # P Y P # # # #"}));
    EXPECT_EQ(At(3, 1)->droppingFrom, Position(3, 0)) << "it drops one row into the exit";
    EXPECT_EQ(At(3, 1)->curState(), BlockState::Moving);

    // An entrance piece that is busy: nothing passes, and no slide takes the exit meanwhile.
    Paint(board);
    portal();
    At(0, 1)->curState(BlockState::Eating);
    area.Update();
    EXPECT_FALSE(area.DropDown());
    EXPECT_EQ(Picture(area, 2), Rows(board));

    // Without the portal the exit is an ordinary free cell (the busy piece keeps the tick refilling).
    area.PortalMap.clear();
    area.Update();
    EXPECT_EQ(Picture(area, 2), Rows({"# # . # B # # # #", "Y # P G P # # # #"}));
}

TEST_F(GameAreaDropTest, TheBoardSettlesOnceAfterACascadeAndRunsThePerMoveStepsOnlyAfterAMove) {
    Paint({/*    0 1 2 3 4 5 6 7 8 */
           /*0*/ "# # # # # # # # #",
           /*1*/ "# # # # G # # # #",
           /*2*/ "# # R R . # # # #"});
    Generator(4, 1);
    logic.m_gameFlow = TGameFlow::EGameState_Playing;
    area.m_stepChange = true;
    int waits = 0;
    logic.OnWaitUserAction = [&] { ++waits; };
    const auto settle = [&] {
        for (int i = 0; i < 300 && (i == 0 || area.Droping || area.Eating || area.hasEattingCommand || area.m_needProcessDropDownEnd); ++i)
            Tick(area.CurTime + 0.02f);
    };

    At(4, 1)->curState(BlockState::Destory);  // a hit removes G
    settle();
    // R R R in row 2 once both new pieces were down; an R from (4, 1) slid into the hole the
    // match left, and the refill after it made no line.
    EXPECT_EQ(Picture(area, 3), Rows({"# # # # # # # # #", "# # # # R # # # #", "# # . R R # # # #"}));
    EXPECT_EQ(logic.DropFinishes(), 1);
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(area.m_stepChange);
    EXPECT_FALSE(logic.OnWaitUserAction) << "a one-shot callback";

    // A refill without a move since: the hook runs again, its per-move steps do not.
    logic.OnWaitUserAction = [&] { ++waits; };
    At(4, 2)->curState(BlockState::Destory);
    settle();
    EXPECT_EQ(Picture(area, 3), Rows({"# # # # # # # # #", "# # # # R # # # #", "# # . R R # # # #"}));
    EXPECT_EQ(logic.DropFinishes(), 2);
    EXPECT_EQ(waits, 1);
}

}  // namespace
}  // namespace tovanest
