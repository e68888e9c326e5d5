// Fruit and chess pieces leave through the fruit exits; chess pieces climb one cell per move.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "tests/level/ObstacleLogicTest.h"
#include "tests/support/BoardPicture.h"

namespace tovanest {
namespace {

using testing::Picture;
using testing::Rows;

// Adds nothing of its own; the board set-up, the goals and the frame stepping used below come with
// the base class.
class FruitExitsTest : public testing::ObstacleLogicTest {};

struct ExitCase {
    const char* name;
    std::string_view row;       // row 0 of the board; (1, 0) is the cell asked
    std::string_view cell;      // row 0 of the cell layer and of the under layer
    std::string_view under;
    bool exit;                  // (1, 0) is a fruit exit
    bool goalDone;              // the fruit / chess goal is already complete
    // Stands for two results at once: what TryEatFruit returns, and whether the piece ends in the
    // Destory state.
    bool leaves;
};

TEST_F(FruitExitsTest, AFruitOrChessPieceOnAnExitLeavesUnlessACoverHoldsIt) {
    const ExitCase cases[] = {
        {"a fruit on an exit", "R f B", ". . .", ". . .", true, false, true},
        {"a chess piece on an exit", "R c B", ". . .", ". . .", true, false, true},
        {"a fruit off the exits", "R f B", ". . .", ". . .", false, false, false},
        {"a plain piece on an exit", "R G B", ". . .", ". . .", true, false, false},
        {"a fruit under a box (above the pieces)", "R f B", ". B1 .", ". . .", true, false, false},
        {"a fruit over ice (below the pieces)", "R f B", ". . .", ". I1 .", true, false, true},
        {"a fruit whose goal is complete", "R f B", ". . .", ". . .", true, true, true},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board(testing::Layers{.cell = {c.cell}, .piece = {c.row}, .under = {c.under}});
        // The map lists cells as x + 9 * y, so 1 is cell (1, 0); an empty list is a board without
        // exits.
        area->FruitExitMap = c.exit ? std::vector<int>{1} : std::vector<int>{};
        GameBlock* piece = area->m_blocks[1][0];
        const GameElements element = piece->Element();
        Goal(0, element, 2);
        // The goal asks for two of the piece's own element. With currentNum raised to 2 it is
        // already full, so a leaving piece has nothing left to add to.
        if (c.goalDone) area->CollectTargets[0]->currentNum = 2;

        EXPECT_EQ(area->TryEatFruit(1, 0), c.leaves);
        EXPECT_EQ(piece->curState() == BlockState::Destory, c.leaves);
        // An open goal goes from 0 to 1 when the piece leaves and stays at 0 when it does not. A
        // full goal stays at 2 even though the fruit still leaves.
        EXPECT_EQ(area->CollectTargets[0]->currentNum, (c.goalDone ? 2 : 0) + (c.leaves && !c.goalDone ? 1 : 0));
        // The state is put back by hand before any frame runs, so the frames for the flight do not
        // meet a piece marked Destory.
        piece->curState(BlockState::Normal);
        Frames(40);  // the credit's flight lands
    }
}

// Swapping (8, 3) with (8, 4) lines up three blues in row 4 at the right, away from the chess
// piece at (4, 2); swapping (2, 3) with (2, 4) does the same at the left.
const std::vector<std::string_view> kChessBoard = {/*    0 1 2 3 4 5 6 7 8 */
                                                   /*0*/ "R G B Y P O R G B",
                                                   /*1*/ "B Y P O R G B Y P",
                                                   /*2*/ "P O R G c Y P O R",
                                                   /*3*/ "R G B Y P O R G B",
                                                   /*4*/ "B B P O R G B B P"};

// The exit is the cell the chess piece reaches with its first climb. The second move therefore
// starts with the piece standing on an exit, and it must still climb on without being counted.
TEST_F(FruitExitsTest, AfterEachMoveAChessPieceClimbsOneCellAndAnExitItClimbsOntoDoesNotTakeIt) {
    Board(kChessBoard);
    Goal(0, GameElements::Chess, 1);
    // 4 + 9 * 1 = 13 is cell (4, 1), directly above the chess piece at (4, 2).
    area->FruitExitMap = {4 + 9 * 1};

    Swap({8, 3}, {8, 4});
    RunUntilQuiet();
    // The blues at (6, 4) to (8, 4) are gone, so columns 6 to 8 drop by one and their top cells
    // stay empty. In column 4 the chess piece has changed places with the R above it, which now
    // lies at (4, 2).
    EXPECT_EQ(Picture(*area, 5), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                       /*0*/ "R G B Y P O . . .",
                                       /*1*/ "B Y P O c G R G B",
                                       /*2*/ "P O R G R Y B Y P",
                                       /*3*/ "R G B Y P O P O R",
                                       /*4*/ "B B P O R G R G P"}));
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 0) << "the climb itself does not leave through the exit";
    // An entry left in the queue would carry over into the next move, so it has to be empty once
    // the board is quiet.
    EXPECT_TRUE(logic->m_needJumpChess.empty()) << "the settle forgets what did not climb";

    // The next move lifts it on to the top row (the board is reshuffled afterwards: no swap is
    // left).
    Swap({2, 3}, {2, 4});
    RunUntilQuiet();
    // Just the chess piece's cell is checked this time, since the reshuffle makes the rest of the
    // picture unsuitable for a fixed comparison.
    ASSERT_NE(area->m_blocks[4][0], nullptr);
    EXPECT_EQ(area->m_blocks[4][0]->Element(), GameElements::Chess);
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 0);
}

struct QueueCase {
    const char* name;
    std::vector<std::string_view> rows;
    Position falling;  // the piece there is falling (off the board: none)
    // Compared in order, so the sequence in which CheckChess walks the columns is part of the
    // expectation.
    std::vector<Position> queued;
};

TEST_F(FruitExitsTest, OnlyTheTopChessPieceOfAColumnWithNothingAboutToLeaveBelowItIsQueued) {
    const std::vector<QueueCase> cases = {
        {"two stacked: only the upper one",
         {/*    0 1 2 */
          /*0*/ "R G B",
          /*1*/ "G c Y",
          /*2*/ "B c R",
          /*3*/ "Y B G"},
         {-1, -1},
         {{1, 1}}},
        {"one in each column, column by column",
         {/*    0 1 2 */
          /*0*/ "R G B",
          /*1*/ "c Y c",
          /*2*/ "B R G"},
         {-1, -1},
         {{0, 1}, {2, 1}}},
        {"a falling piece below holds it back",
         {/*    0 1 2 */
          /*0*/ "R G B",
          /*1*/ "G c Y",
          /*2*/ "B R G",
          /*3*/ "Y G R"},
         {1, 3},
         {}},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.rows);
        // The falling piece is faked by setting its state; no frame runs, so it stays in its cell
        // while CheckChess looks at the column.
        if (GameArea::CheckPosAvailable(c.falling)) area->m_blocks[c.falling.x][c.falling.y]->curState(BlockState::Moving);
        // Cleared so that the queue holds what this one call adds and nothing from setting up the
        // board.
        logic->m_needJumpChess.clear();
        logic->CheckChess();
        std::vector<Position> queued;
        // An entry is matched by its block pointer, so its cell is found by searching the board.
        // The outer loop follows the queue, which keeps the queue's order in the result.
        for (const auto& entry : logic->m_needJumpChess) {
            for (int x = 0; x < GameArea::Width; ++x)
                for (int y = 0; y < GameArea::Height; ++y)
                    if (area->m_blocks[x][y] == entry.block) queued.emplace_back(x, y);
        }
        EXPECT_EQ(queued, c.queued);
        // Undoes the faked fall before the next case replaces the board.
        if (GameArea::CheckPosAvailable(c.falling)) area->m_blocks[c.falling.x][c.falling.y]->curState(BlockState::Normal);
    }
}

// ChessPosCanJump looks at the cell above the one asked, so each expectation below differs in what
// lies there: no row at all, a chess piece, a plain piece, a covered piece or nothing.
TEST_F(FruitExitsTest, AChessPieceHasRoomOnlyUnderASwappablePieceThatIsNoChessPiece) {
    Board(testing::Layers{.cell = {/*    0 1 2  3 */
                                   /*0*/ ". . .  .",
                                   /*1*/ ". . B1 ."},  // the blue at (2, 1) cannot move
                          .piece = {/*0*/ "c R B .",
                                    /*1*/ "c c B c",
                                    /*2*/ "G Y c G"}});
    EXPECT_FALSE(logic->ChessPosCanJump(0, 0)) << "the top row";
    EXPECT_FALSE(logic->ChessPosCanJump(0, 1)) << "under a chess piece";
    EXPECT_TRUE(logic->ChessPosCanJump(1, 1)) << "under a plain piece";
    EXPECT_FALSE(logic->ChessPosCanJump(2, 2)) << "under a covered piece";
    EXPECT_FALSE(logic->ChessPosCanJump(3, 1)) << "under an empty cell";
}

}  // namespace
}  // namespace tovanest
