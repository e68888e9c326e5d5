// The board services obstacles use to change other cells: the under-cream a broken can spreads,
// the free-cell lists, the creation flight and the blue basket's flight.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "board/GameRule.h"
#include "board/HitType.h"
#include "board/hits/GridEatingCommand.h"
#include "tests/board/HitPicture.h"
#include "tests/level/ObstacleLogicTest.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using testing::Rows;

// The tests draw a small board, call one board service directly and check the cells, lists or
// goals it changes. For the under-cream tests, Cream turns the cells into text that compares with
// Rows, and CreamGoal reads the target of goal 0, which grows as cream spreads. The flight tests
// run frames as well, since their results appear only while time passes.
class BoardServicesTest : public testing::ObstacleLogicTest {
protected:
    // The first rows' under-cream: 'u' a cell holding it, '.' one without, '#' a hole.
    std::string Cream(int rows, int columns) const {
        std::string out;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                // A hole has no cell data, so it is sorted out before the cell is asked for its
                // elements.
                out += !area->GridDatas[x][y] ? '#' : area->HasGridElement(x, y, GameElements::UnderCream) ? 'u' : '.';
                if (x + 1 < columns) out += ' ';
            }
            out += '\n';
        }
        return out;
    }
    // This is the number still to be reached, not the number collected: new cream raises the
    // target.
    int CreamGoal() const { return area->CollectTargets[0]->targetNum; }
};

TEST_F(BoardServicesTest, ABrokenCanSpreadsUnderCreamOverTheDefinedCellsOfItsBlockThatCanTakeIt) {
    Board({/*    0 1 2 3 */
           /*0*/ "R . B .",
           /*1*/ "G # Y R",
           /*2*/ "B . P O"});
    Goal(0, GameElements::UnderCream, 5);
    area->SetLayer(1, 0, GameElements::DogFood, 1, TBlockColor::None);
    area->SetLayer(3, 0, GameElements::Emitter, 1, TBlockColor::None);
    area->SetLayer(1, 2, GameElements::GameAreaSeed, 1, TBlockColor::None);
    // Cream set directly leaves the goal at 5; only the service raises it.
    area->SetLayer(0, 1, GameElements::UnderCream, 1, TBlockColor::None);

    // In the corner: off the board, the hole, the dog food and the cream already there take none.
    area->ProcessUnderCreamCan(0, 0);
    EXPECT_EQ(Cream(3, 4), Rows({/*    0 1 2 3 */
                                 /*0*/ "u . . .",
                                 /*1*/ "u # . .",
                                 /*2*/ ". . . ."}));
    // Of the block around (0, 0) only the corner itself could take cream, so the goal goes from 5
    // to 6.
    EXPECT_EQ(CreamGoal(), 6);

    // The seed takes none; the emitter does.
    area->ProcessUnderCreamCan(2, 1);
    // The block spans columns 1 to 3 and rows 0 to 2. Column 1 offers only dog food, a hole and
    // the seed, which leaves six new cells: 6 + 6 = 12.
    EXPECT_EQ(Cream(3, 4), Rows({/*    0 1 2 3 */
                                 /*0*/ "u . u u",
                                 /*1*/ "u # u u",
                                 /*2*/ ". . u u"}));
    EXPECT_EQ(CreamGoal(), 12);

    // Cream already there raises nothing again, except under an emitter.
    area->ProcessUnderCreamCan(3, 0);
    // All four cells of this block on the board hold cream already. Only the emitter's cell (3, 0)
    // counts once more.
    EXPECT_EQ(CreamGoal(), 13);
}

TEST_F(BoardServicesTest, UnderCreamNeverTakesTheSlotOfAnotherElementOfItsLayer) {
    Board({/*    0 1 2 */
           /*0*/ "R G B",
           /*1*/ "G Y R",
           /*2*/ "B R P"});
    // If the two kinds had different layers, they could not compete for a slot and the test would
    // prove nothing.
    ASSERT_EQ(area->GetElementLayerIndex(GameElements::Ice), area->GetElementLayerIndex(GameElements::UnderCream));
    Goal(0, GameElements::UnderCream, 1);
    area->SetLayer(2, 1, GameElements::Ice, 2, TBlockColor::None);
    area->ProcessUnderCreamCan(1, 1);
    EXPECT_TRUE(area->HasGridElement(2, 1, GameElements::Ice)) << "the ice stays, with its hits";
    EXPECT_EQ(area->GetGridElementHp(2, 1, GameElements::Ice, true), 2);
    EXPECT_EQ(Cream(3, 3), Rows({/*    0 1 2 */
                                 /*0*/ "u u u",
                                 /*1*/ "u u .",
                                 /*2*/ "u u u"}));
    // Eight of the nine cells take cream, so 1 + 8 = 9.
    EXPECT_EQ(CreamGoal(), 9);
}

TEST_F(BoardServicesTest, TheFreeCellListsHoldThePiecesNotUnderACoverByKind) {
    Board({/*    0 1 2 */
           /*0*/ "R X f",
           /*1*/ "G H c"});
    area->SetLayer(0, 1, GameElements::Box, 1, TBlockColor::None);
    // The lists are refreshed after the box is set. A cell's number is x + 9 * y, so (0, 1) is 9,
    // and it is missing below because of the box.
    area->RefreshPublicCanUsePosList();
    EXPECT_EQ(area->m_normalPosList, (std::set<int>{0}));
    EXPECT_EQ(area->m_bombPosList, (std::set<int>{1, 10}));
    EXPECT_EQ(area->m_specialBlockPosList, (std::set<int>{2, 11}));
}

TEST_F(BoardServicesTest, ACreationFlightCreditsTheEatenPiecesColourAndThenMakesTheNewPiece) {
    Board({"R G B"});
    // The goal wants the colour of the eaten piece. The new pumpkin has Color3, so it could not be
    // what raises the count.
    area->CollectTargets[0] = testing::Goal(GameElements::Block, TBlockColor::Color1, 5);
    // The pointer is kept because the same piece object becomes the pumpkin after the flight.
    GameBlock* piece = area->m_blocks[0][0];
    bool acted = false;
    logic->EatBlockFlyCreationElement({}, {}, 0, 0, GameElements::Pumpkin, TBlockColor::Color3, "pumpkin", "Crucible_Fly",
                                      [&acted] { acted = true; });
    EXPECT_EQ(piece->Element(), GameElements::None) << "the cell looks empty during the flight";
    Frames(60);
    EXPECT_TRUE(acted);
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 1) << "a red piece was eaten";
    EXPECT_EQ(piece->Element(), GameElements::Pumpkin);
    EXPECT_EQ(piece->color, TBlockColor::Color3);
    EXPECT_EQ(piece->hp, GameRule::GetElementMaxHp(GameElements::Pumpkin));
}

TEST_F(BoardServicesTest, ABasketHitEndsOnlyAfterItsFlightHasArrived) {
    Board({"R G B"});
    Goal(0, GameElements::Block, 50);
    area->CreateEatCommand({2, 0}, {0, 0}, GameElements::None)->SetHitBy(HitType::Basket)->Start();
    const GridEatingCommand* hit = testing::HitOn({2, 0}, HitType::Basket);
    ASSERT_NE(hit, nullptr);
    // The end is read before the first frame, because starting the hit moves it.
    const float plannedEnd = hit->m_endTime;
    Frame();
    // The same hit must still be queued, or reading its end time below would say nothing about
    // this flight.
    ASSERT_EQ(testing::HitOn({2, 0}, HitType::Basket), hit);
    EXPECT_FLOAT_EQ(hit->m_endTime, plannedEnd + AgileManager::GetPresetDuration("BlueBasket_Fly") + 0.02f);
    // The piece has its new colour after this one frame, while the hit is still queued.
    EXPECT_EQ(area->m_blocks[2][0]->color, TBlockColor::Color6);
}

}  // namespace
}  // namespace tovanest
