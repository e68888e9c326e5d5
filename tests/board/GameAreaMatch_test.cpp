// Match finding on a still board: the shapes and the special each makes, carrying a match out as
// hits, the cell set of a full row crossing a full column, the cascade scan, the swap test, the
// ready-made-line test and the swap checks of a falling board.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "board/ExchangeReslut.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "board/Position.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/HitBoardTest.h"

namespace tovanest {
namespace {

using E = GameElements;
using A = ExchangeReslut::ExchangeAction;
using testing::Paint;
using testing::Picture;
using testing::Rows;

class GameAreaMatchTest : public testing::HitBoardTest<HitCommandBoard> {
protected:
    // Runs frames until no hit is pending. The limit keeps a hit that never finishes from hanging
    // the test; reaching it is not reported here, so the checks after the call have to show it.
    void Settle(int maxFrames = 200) {
        for (int i = 0; i < maxFrames && area.HasEatCommand(); ++i) Frame();
    }
};

struct ShapeCase {
    const char* name;
    std::vector<std::string_view> rows;
    // The cell handed to ValidateMatch3. It must come first in allEatBlockPos, and in these cases
    // it is also where the special appears.
    Position centre;
    bool match;
    E special;  // Block for a plain match
    int cells;
};

TEST_F(GameAreaMatchTest, EachShapeMakesItsSpecialAtTheCentre) {
    // The rows show which shape wins when several fit. Five in a line gives a rainbow even when
    // crossed, two arms of three or more give a bomb, and four in a line give a line special at
    // right angles to the run. A square gives a fly bomb, also when a line of three runs through
    // it. The centre is counted once: five crossed by three is 5 + 3 - 1 = 7 cells, four crossing
    // three is 6.
    const std::vector<ShapeCase> cases = {
        {"five in a row", {/*0*/ "R R R R R . . . ."}, {2, 0}, true, E::Rainbow, 5},
        {"five in a row crossed by three",
         {/*0*/ "R R R R R . . . .",
          /*1*/ ". . R . . . . . .",
          /*2*/ ". . R . . . . . ."},
         {2, 0}, true, E::Rainbow, 7},
        {"L of three and three",
         {/*0*/ "R . . . . . . . .",
          /*1*/ "R . . . . . . . .",
          /*2*/ "R R R . . . . . ."},
         {0, 2}, true, E::Bomb, 5},
        {"T of three and three",
         {/*0*/ "R R R . . . . . .",
          /*1*/ ". R . . . . . . .",
          /*2*/ ". R . . . . . . ."},
         {1, 0}, true, E::Bomb, 5},
        {"four crossing three",
         {/*0*/ ". R . . . . . . .",
          /*1*/ "R R R . . . . . .",
          /*2*/ ". R . . . . . . .",
          /*3*/ ". R . . . . . . ."},
         {1, 1}, true, E::Bomb, 6},
        {"four in a column",
         {/*0*/ "R . . . . . . . .",
          /*1*/ "R . . . . . . . .",
          /*2*/ "R . . . . . . . .",
          /*3*/ "R . . . . . . . ."},
         {0, 1}, true, E::LineHorizontal, 4},
        {"four in a row", {/*0*/ "R R R R . . . . ."}, {1, 0}, true, E::LineVertical, 4},
        {"two by two square",
         {/*0*/ "R R . . . . . . .",
          /*1*/ "R R . . . . . . ."},
         {0, 0}, true, E::FlyBomb, 4},
        {"square with three through the centre",
         {/*0*/ "R R . . . . . . .",
          /*1*/ "R R . . . . . . .",
          /*2*/ "R . . . . . . . ."},
         {0, 1}, true, E::FlyBomb, 5},
        {"three in a row", {/*0*/ "G R R R G . . . ."}, {2, 0}, true, E::Block, 3},
        {"a pair", {/*0*/ "G R R G . . . . ."}, {1, 0}, false, E::Block, 1},
        {"an empty cell", {/*0*/ "R R . R R . . . ."}, {2, 0}, false, E::Block, 1},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(area, c.rows);
        // Only finds the match and leaves its cells in area.allEatBlockPos. The list is refilled
        // by each call, so it has to be read before the next one.
        const MatchResult r = area.ValidateMatch3(c.centre);
        EXPECT_EQ(r.reslut, c.match);
        // Without a match the special and cells columns of the row are not checked.
        if (!c.match) continue;
        EXPECT_EQ(r.genElement, c.special);
        EXPECT_EQ(r.totalSameColorCount, c.cells);
        EXPECT_EQ(area.allEatBlockPos.size(), static_cast<std::size_t>(c.cells));
        EXPECT_EQ(area.allEatBlockPos[0], c.centre);
        // A plain match makes nothing, so its genPos is the unavailable position and must not be
        // used as a cell.
        EXPECT_EQ(r.genPos, c.special == E::Block ? Position::UnAvailablePos : c.centre);
    }
}

TEST_F(GameAreaMatchTest, SpecialGoesToTheFirstCellThatCanTakeOneOrTheMatchIsPlain) {
    // An ice-cage piece matches but cannot take a special.
    Paint(area, {/*0*/ "R . R R . . . . ."});
    // The caged Color1 piece closes the gap, so the row is a run of four from x = 0 to 3. It is
    // the centre, yet the special has to go elsewhere.
    testing::PlacePiece(area, {1, 0}, E::IceCage, 1, TBlockColor::Color1);
    MatchResult r = area.ValidateMatch3({1, 0});
    EXPECT_EQ(r.genElement, E::LineVertical);
    EXPECT_EQ(r.genPos, Position(2, 0));  // cells in walking order: (1,0), (2,0), (3,0), (0,0)

    // A match of ice-cage pieces only is plain.
    Paint(area, {/*0*/ ". . . . . . . . ."});
    // Four in a row would make a line special, but none of these cells can carry it. The match
    // still holds with its 4 cells and falls back to plain.
    for (int x = 0; x < 4; ++x) testing::PlacePiece(area, {x, 0}, E::IceCage, 1, TBlockColor::Color2);
    r = area.ValidateMatch3({1, 0});
    EXPECT_TRUE(r.reslut);
    EXPECT_EQ(r.genElement, E::Block);
    EXPECT_EQ(r.genPos, Position::UnAvailablePos);
    EXPECT_EQ(r.totalSameColorCount, 4);
}

TEST_F(GameAreaMatchTest, ASpecialMatchMergesEveryCellIntoTheCentre) {
    Paint(area, {/*0*/ "G R R R G . . . .",
                 /*1*/ "B G R G B . . . .",
                 /*2*/ "G B R B G . . . ."});
    // The column (2,0) to (2,2) and the row (1,0) to (3,0) share the centre: 3 + 3 - 1 = 5 cells,
    // which makes a bomb.
    ASSERT_TRUE(area.Match3(2, 0));
    const std::vector<Position> merged{{2, 0}, {2, 1}, {2, 2}, {3, 0}, {1, 0}};
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < 3; ++y) {
            const Position cell(x, y);
            SCOPED_TRACE(cell.ToString());
            const bool inMatch = std::find(merged.begin(), merged.end(), cell) != merged.end();
            // An assertion that stops the test, because the hit fetched below is dereferenced. The
            // cells outside the shape are checked too: they must have no hit.
            ASSERT_EQ(Queue(cell).GetBlockCommandCount(), inMatch ? 1 : 0);
            if (!inMatch) continue;
            const GridEatingCommand* hit = Queue(cell).GetValidBlockCommand();
            EXPECT_EQ(hit->GetHitBy(), HitType::MergeBomb);
            // The five hits point to the same cell, the centre, but only the centre's own hit
            // carries the bomb. The others carry E::None, so a single special results.
            EXPECT_EQ(hit->GetActionPos(), Position(2, 0));
            EXPECT_EQ(hit->GetGenElement(), cell == Position(2, 0) ? E::Bomb : E::None);
        }
    Settle();
    // Valid only after Settle: Match3 just posts hits, and the frames turn them into the bomb and
    // the emptied cells.
    EXPECT_EQ(area.m_blocks[2][0]->Element(), E::Bomb);
    EXPECT_EQ(Picture(area, 3), Rows({/*0*/ "G . X . G . . . .",
                                      /*1*/ "B G . G B . . . .",
                                      /*2*/ "G B . B G . . . ."}))
        << "the merged pieces leave the board";
}

TEST_F(GameAreaMatchTest, APlainMatchRemovesItsCellsAndAPairStays) {
    Paint(area, {/*0*/ "G R R R G . . . .",
                 /*1*/ "B G B R B . . . .",
                 /*2*/ "G B G B G . . . ."});
    // A failed match posts nothing, so the next call starts from an untouched board.
    EXPECT_FALSE(area.Match3(3, 1));  // (3, 0) and (3, 1) are only a pair
    EXPECT_FALSE(area.HasEatCommand());
    // Started from the end of the run, not its middle, and still finds the three cells. The red
    // piece at (3,1) touches the run but forms only a pair with (3,0), so it stays.
    EXPECT_TRUE(area.Match3(1, 0));
    EXPECT_EQ(Queue({1, 0}).GetValidBlockCommand()->GetHitBy(), HitType::Match);
    Settle();
    EXPECT_EQ(Picture(area, 3), Rows({/*0*/ "G . . . G . . . .",
                                      /*1*/ "B G B R B . . . .",
                                      /*2*/ "G B G B G . . . ."}));
}

// With room for 13 cells only, this set overflowed.
TEST_F(GameAreaMatchTest, AFullRowCrossingAFullColumnTakesAllNineteenCells) {
    Paint(area, {/*    0 1 2 3 4 5 6 7 8 */
                 /*0*/ ". . . . R . . . .",
                 /*1*/ ". . . . R . . . .",
                 /*2*/ ". . . . R . . . .",
                 /*3*/ ". . . . R . . . .",
                 /*4*/ ". . . . R . . . .",
                 /*5*/ "R R R R R R R R R",
                 /*6*/ ". . . . R . . . .",
                 /*7*/ ". . . . R . . . .",
                 /*8*/ ". . . . R . . . .",
                 /*9*/ ". . . . R . . . .",
                 /*10*/ ". . . . R . . . ."});
    // The row has 9 cells and the column 11, with the crossing shared: 9 + 11 - 1 = 19.
    const MatchResult r = area.ValidateMatch3({4, 5});
    EXPECT_TRUE(r.reslut);
    EXPECT_EQ(r.genElement, E::Rainbow);
    EXPECT_EQ(r.totalSameColorCount, 19);
    // Stops the test on a wrong size, since index 18 is read next.
    ASSERT_EQ(area.allEatBlockPos.size(), 19u);
    EXPECT_EQ(area.allEatBlockPos[18], Position(0, 5));  // the far end of the row, walked last

    EXPECT_TRUE(area.Match3(4, 5));
    // The crossing (4,5) is visited by both loops and must still hold exactly one hit; adding it
    // once per arm would give two.
    for (int x = 0; x < GameArea::Width; ++x) EXPECT_EQ(Queue({x, 5}).GetBlockCommandCount(), 1) << x;
    for (int y = 0; y < GameArea::Height; ++y) EXPECT_EQ(Queue({4, y}).GetBlockCommandCount(), 1) << y;
    Settle();
    EXPECT_EQ(area.m_blocks[4][5]->Element(), E::Rainbow);
}

TEST_F(GameAreaMatchTest, CascadeScanMatchesEveryRestingRun) {
    // Two runs in different rows, three R from x = 0 and three Y from x = 6. The other pieces
    // alternate, so neither a line nor a square forms besides these.
    Paint(area, {/*0*/ "R R R G B G B G B",
                 /*1*/ "G B G B G B Y Y Y",
                 /*2*/ "B G B G B G B G B"});
    // One call posts the hits for both runs. After they are carried out the gaps stay open in the
    // picture, and a second scan finds nothing and returns false.
    EXPECT_TRUE(area.MatchGameZone());
    Settle();
    EXPECT_EQ(Picture(area, 3), Rows({/*0*/ ". . . G B G B G B",
                                      /*1*/ "G B G B G B . . .",
                                      /*2*/ "B G B G B G B G B"}));
    EXPECT_FALSE(area.MatchGameZone());
}

struct ScanCase {
    const char* name;
    std::vector<std::string_view> rows;
    std::vector<Position> foam;    // cells whose piece lies under foam
    std::vector<Position> moving;  // pieces still on their way
    // Left empty when the scan is expected to find nothing; the expected return value is derived
    // from that.
    std::vector<Position> hit;     // the cells the scan posts piece hits on
};

// The scan goes by the pieces' colours first; a piece that cannot match where it stands (under a
// cover, or on its way) must neither make nor lengthen a line, and a line next to it still matches.
TEST_F(GameAreaMatchTest, CascadeScanLeavesOutPiecesThatCannotMatchWhereTheyStand) {
    // In R R R R, covering (1,0) leaves a single piece and a pair, so nothing matches, while
    // covering (0,0) leaves three in a row that do. The moving piece splits its column into two
    // single pieces. In the last row, one scan has to find matches in both directions.
    const std::vector<ScanCase> cases = {
        {"a covered piece breaks a row", {/*0*/ "R R R R G B G B G"}, {{1, 0}}, {}, {}},
        {"a covered end of four leaves three", {/*0*/ "R R R R G B G B G"}, {{0, 0}}, {}, {{1, 0}, {2, 0}, {3, 0}}},
        {"a falling piece breaks a column",
         {/*0*/ "R G B G B G B G B",
          /*1*/ "R B G B G B G B G",
          /*2*/ "R G B G B G B G B"},
         {}, {{0, 1}}, {}},
        {"a covered corner breaks a square",
         {/*0*/ "R R G B G B G B G",
          /*1*/ "R R B G B G B G B"},
         {{1, 1}}, {}, {}},
        {"a square matches",
         {/*0*/ "R R G B G B G B G",
          /*1*/ "R R B G B G B G B"},
         {}, {}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"a row and a column far apart both match",
         {/*0*/ "R R R G B G B G Y",
          /*1*/ "G B G B G B G B Y",
          /*2*/ "B G B G B G B G Y"},
         {}, {}, {{0, 0}, {1, 0}, {2, 0}, {8, 0}, {8, 1}, {8, 2}}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(area, c.rows);
        for (const Position& cell : c.foam) area.SetLayer(cell.x, cell.y, E::Foam, 1, TBlockColor::None);
        // Done after painting, since the state belongs to the piece that Paint has put there.
        for (const Position& cell : c.moving) area.m_blocks[cell.x][cell.y]->curState(BlockState::Moving);
        EXPECT_EQ(area.MatchGameZone(), !c.hit.empty());
        // The queues are compared before Settle, which uses the hits up. Going through the painted
        // rows cell by cell also catches a hit on a covered or moving piece, or on a bystander.
        for (int x = 0; x < GameArea::Width; ++x) {
            for (int y = 0; y < static_cast<int>(c.rows.size()); ++y) {
                const bool expected = std::find(c.hit.begin(), c.hit.end(), Position(x, y)) != c.hit.end();
                EXPECT_EQ(Queue({x, y}).GetBlockCommandCount() > 0, expected) << x << "," << y;
            }
        }
        for (const Position& cell : c.moving) area.m_blocks[cell.x][cell.y]->curState(BlockState::Normal);
        Settle();
    }
}

struct SwapCase {
    const char* name;
    std::vector<std::string_view> rows;
    Position p1, p2;
    bool legal;
    A action;
    E gen;
    // The cells as the pieces stand before the swap, with the moving piece first. In the first
    // case that is (2,1), the place the red piece comes from, and not (2,0), where it completes
    // the three.
    std::vector<Position> help;
};

TEST_F(GameAreaMatchTest, SwapTestPicksTheLargerMatchAndFiresSpecialsInPlace) {
    // In the second case red would make three at p1 and green five at p2, so the green match wins
    // with a rainbow. With three against three the match at p2 is taken. Specials need no line:
    // they fire with a plain piece, with another special, and even towards (0,-1), a cell off the
    // board. A plain piece gets none of this, and a hole blocks the swap although red in that
    // place would complete three.
    const std::vector<SwapCase> cases = {
        {"p2 moves in and makes three",
         {/*0*/ "R R G . . . . . .",
          /*1*/ ". . R . . . . . ."},
         {2, 0}, {2, 1}, true, A::P1_To_P2, E::Block, {{2, 1}, {1, 0}, {0, 0}}},
        {"the larger match wins",
         {/*0*/ "R R G . . . . . .",
          /*1*/ "G G R G G . . . ."},
         {2, 0}, {2, 1}, true, A::P2_To_P1, E::Rainbow, {{2, 0}, {3, 1}, {4, 1}, {1, 1}, {0, 1}}},
        {"on a tie the match at p2",
         {/*0*/ "R R G . . . . . .",
          /*1*/ "G G R . . . . . ."},
         {2, 0}, {2, 1}, true, A::P2_To_P1, E::Block, {{2, 0}, {1, 1}, {0, 1}}},
        {"no match", {/*0*/ "R G . . . . . . .", /*1*/ ". . . . . . . . ."}, {0, 0}, {1, 0}, false,
         A::P1_To_P2, E::None, {}},
        {"a rainbow and an empty cell are a tap", {/*0*/ "* . . . . . . . .", /*1*/ ". . . . . . . . ."},
         {0, 0}, {1, 0}, true, A::P1_Click, E::None, {{0, 0}}},
        {"a rainbow and a plain piece", {/*0*/ "* R . . . . . . .", /*1*/ ". . . . . . . . ."}, {0, 0},
         {1, 0}, true, A::P1_To_P2, E::None, {{0, 0}, {1, 0}}},
        {"two specials", {/*0*/ "H X . . . . . . .", /*1*/ ". . . . . . . . ."}, {0, 0}, {1, 0}, true,
         A::P1_To_P2, E::None, {{0, 0}, {1, 0}}},
        {"a special fires in place off the top row", {/*0*/ "H . . . . . . . .", /*1*/ ". . . . . . . . ."},
         {0, 0}, {0, -1}, true, A::P1_To_P2, E::None, {{0, 0}, {0, -1}}},
        {"a plain piece against the top edge", {/*0*/ "R R . R . . . . .", /*1*/ ". . . . . . . . ."},
         {0, 0}, {0, -1}, false, A::P1_To_P2, E::None, {}},
        {"across a hole", {/*0*/ "R # R R . . . . .", /*1*/ ". . . . . . . . ."}, {0, 0}, {1, 0}, false,
         A::P1_To_P2, E::None, {}},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(area, c.rows);
        const ExchangeReslut r = area.CanExchange(c.p1, c.p2, true);
        EXPECT_EQ(r.result, c.legal);
        // The two cells are returned even for an illegal swap; the remaining fields are checked
        // only for a legal one.
        EXPECT_EQ(r.p1, c.p1);
        EXPECT_EQ(r.p2, c.p2);
        if (!c.legal) continue;
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.gen, c.gen);
        EXPECT_EQ(r.helplist, c.help);
        // The last argument asks for the cell list. Without it the list stays empty even for a
        // legal swap, so an empty list does not mean that the swap is refused.
        EXPECT_TRUE(area.CanExchange(c.p1, c.p2, false).helplist.empty());
    }
}

TEST_F(GameAreaMatchTest, ReadyMadeLinesAreRunsOfThreeOrSquares) {
    // (0,0) and (1,0) show that a run counts from its end and from its middle, and (4,1) belongs
    // to a square. (7,0) has only a pair in its column, the gap at (2,2) splits the yellow row,
    // and (3,0) is empty.
    Paint(area, {/*0*/ "R R R . G G . B .",
                 /*1*/ ". . . . G G . B .",
                 /*2*/ "Y Y . Y . . . . ."});
    struct Case {
        Position cell;
        bool line;
    };
    for (const Case c : {Case{{0, 0}, true}, Case{{1, 0}, true}, Case{{4, 1}, true}, Case{{7, 0}, false},
                         Case{{0, 2}, false}, Case{{3, 0}, false}}) {
        SCOPED_TRACE(c.cell.ToString());
        EXPECT_EQ(area.IsHaveLine(c.cell.x, c.cell.y), c.line);
    }
}

TEST_F(GameAreaMatchTest, WhileTheBoardFallsAPieceWithAMovingNeighbourBelowCannotBeSwapped) {
    Paint(area, {/*0*/ ". R . . . . . . .",
                 /*1*/ "G B G . . . . . ."});
    EXPECT_TRUE(area.CheckGridExchangeAble(1, 0));
    // Falling alone does not block the swap, since the three cells below are filled with resting
    // pieces. What follows changes one of them at a time.
    area.Droping = true;
    EXPECT_TRUE(area.CheckGridExchangeAble(1, 0));
    area.m_blocks[0][1]->curState(BlockState::Moving);
    EXPECT_FALSE(area.CheckGridExchangeAble(1, 0));  // below left
    // Put back before the other side is tried, so that the next refusal has only the lower right
    // piece as its cause.
    area.m_blocks[0][1]->curState(BlockState::Normal);
    area.m_blocks[2][1]->curState(BlockState::Moving);
    EXPECT_FALSE(area.CheckGridExchangeAble(1, 0));  // below right
    area.m_blocks[2][1]->curState(BlockState::Normal);
    // With the cell below free the piece falls on.
    area.MakeBlockFree(1, 1);
    EXPECT_FALSE(area.CheckGridExchangeAble(1, 0));
    // An empty cell takes a swap only above its column's slant lock.
    area.m_slantDropingLock[1] = 1;
    // The cell at y = 1 is now empty. With the lock at 1 it is not above it, because the
    // comparison is strict.
    EXPECT_FALSE(area.CheckGridExchangeAble(1, 1));
    // Rows are numbered downwards, so y = 1 lies above a lock at 2 and the empty cell takes the
    // swap.
    area.m_slantDropingLock[1] = 2;
    EXPECT_TRUE(area.CheckGridExchangeAble(1, 1));
    area.Droping = false;
}

TEST_F(GameAreaMatchTest, SideHitsGoToHittableObstaclesBesideTheCell) {
    Paint(area, {/*0*/ ". R . . . . . . .",
                 /*1*/ ". . . . . . . . ."});
    // The box lies below the cell that is hit and the glass box to its left, so each can be
    // checked through its own queue.
    area.SetLayer(1, 1, E::Box, 1, TBlockColor::None);
    area.SetLayer(0, 0, E::GlassBox, 1, TBlockColor::None);
    // An item hit does not spread to the box beside it, although the cell and colour are the same
    // as in the match calls below.
    area.SideMatch(1, 0, {1, 0}, HitType::Item, TBlockColor::Color1, false);
    EXPECT_FALSE(area.HasEatCommand(1, 1));
    area.SideMatch(1, 0, {1, 0}, HitType::Match, TBlockColor::Color1, true);  // weak: glass boxes only
    EXPECT_FALSE(area.HasEatCommand(1, 1));
    EXPECT_TRUE(area.HasEatCommand(0, 0));
    // The box must still be without a hit here; that is why the two calls that leave it alone come
    // first. Only a full match hit reaches it.
    area.SideMatch(1, 0, {1, 0}, HitType::Match, TBlockColor::Color1, false);
    EXPECT_TRUE(area.HasEatCommand(1, 1));
}

}  // namespace
}  // namespace tovanest
