// The board tick looks only at what is queued: the board tally of the cells' queues, the freeing
// of destroyed pieces without queued hits, and hits queued while the tick runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"
#include "framework/util/Timer.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/board/HitBoardTest.h"

namespace tovanest {
namespace {

// Board services that make a hit of their own on other cells whenever a piece hit starts (the
// side-match notice comes from inside the tick), due at once.
class ChainingBoard : public HitCommandBoard {
public:
    std::vector<Position> chainTo;
    void SideMatch(int, int, const Position& action, HitType, TBlockColor, bool) override {
        std::vector<Position> cells;
        cells.swap(chainTo);  // once
        for (Position cell : cells) {
            GridEatingCommand::Area->CreateEatCommand(cell, action, GameElements::None)
                ->SetHitBy(HitType::Match)
                ->StartDelay(-0.001f)
                ->Start();
        }
    }
};

class BoardTickTest : public testing::HitBoardTest<ChainingBoard> {
protected:
    GameBlock* Piece(Position cell) { return testing::PlacePiece(area, cell); }
    void Hit(Position cell) {
        area.CreateEatCommand(cell, cell, GameElements::None)->SetHitBy(HitType::Match)->Start();
    }
};

TEST_F(BoardTickTest, TheBoardTallyFollowsTheQueuesOfTheBoardCells) {
    EXPECT_EQ(GridCommandContainer::BoardCommandCount(), 0);
    EXPECT_FALSE(area.HasEatCommand());

    // Two hits on a piece over ice: the piece hit and the ice hit under it, on one cell.
    Piece({2, 7});
    area.SetLayer(2, 7, GameElements::Ice, 1, TBlockColor::None);
    Hit({2, 7});
    Piece({8, 0});
    Hit({8, 0});
    EXPECT_EQ(GridCommandContainer::BoardCommandCount(), 3);
    EXPECT_EQ(GridCommandContainer::BusyRows(2), std::uint32_t{1} << 7);
    EXPECT_EQ(GridCommandContainer::BusyRows(8), std::uint32_t{1});
    EXPECT_TRUE(area.HasEatCommand());

    // A queue off the board is not counted.
    GridCommandContainer loose;
    loose.SendGridEatCommand(GridCommandContainer::GetItem()->SetEatingItem({2, 7}, {0, 0}, GameElements::Ice));
    EXPECT_EQ(GridCommandContainer::BoardCommandCount(), 3);
    loose.Clear();

    // Hits outside the used rectangle are not the board's.
    BoardGeometry::BlockXStart = 3;
    EXPECT_TRUE(area.HasEatCommand());
    BoardGeometry::BlockYStart = 1;
    EXPECT_FALSE(area.HasEatCommand());
    BoardGeometry::ResetUsedRect();

    Queue({2, 7}).Clear();
    EXPECT_EQ(GridCommandContainer::BoardCommandCount(), 1);
    EXPECT_EQ(GridCommandContainer::BusyRows(2), 0u);
    for (int i = 0; i < 60 && area.HasEatCommand(); ++i) Frame();
    EXPECT_EQ(GridCommandContainer::BoardCommandCount(), 0);
    EXPECT_EQ(GridCommandContainer::BusyRows(8), 0u);
    EXPECT_EQ(area.m_blocks[8][0], nullptr) << "the hit ran to its end";
}

TEST_F(BoardTickTest, ADestroyedPieceIsFreedWithNothingQueuedButNotOnAHole) {
    GameBlock* onCell = Piece({4, 4});
    GameBlock* onHole = Piece({5, 5});
    area.GridDatas[5][5].reset();
    const int destroyedBefore = LogicBlock::DestroyedCount();
    onCell->curState(BlockState::Destory);
    onHole->curState(BlockState::Destory);
    EXPECT_EQ(LogicBlock::DestroyedCount(), destroyedBefore + 2);
    ASSERT_EQ(GridCommandContainer::BoardCommandCount(), 0);

    area.Update();
    EXPECT_EQ(area.m_blocks[4][4], nullptr);
    EXPECT_FALSE(onCell->IsInUse());
    EXPECT_EQ(area.m_blocks[5][5], onHole) << "a hole is never visited";
    EXPECT_EQ(LogicBlock::DestroyedCount(), destroyedBefore + 1);
    onHole->curState(BlockState::Normal);
    EXPECT_EQ(LogicBlock::DestroyedCount(), destroyedBefore);
}

TEST_F(BoardTickTest, AHitQueuedDuringTheTickRunsInTheSameTickOnlyOnALaterCell) {
    // Columns 0..8 in order, each from the bottom row up: (3, 5) comes after (3, 6) and after
    // column 1, before column 6.
    area.m_randomColunms = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    GameBlock* first = Piece({3, 6});
    GameBlock* later = Piece({6, 2});
    GameBlock* sameColumnLater = Piece({3, 5});
    GameBlock* earlier = Piece({1, 9});
    Hit({3, 6});
    board.chainTo = {{6, 2}, {3, 5}, {1, 9}};
    Frame();
    EXPECT_EQ(first->curState(), BlockState::Destorying);
    EXPECT_EQ(later->curState(), BlockState::Destorying) << "reached after the hit was queued";
    EXPECT_EQ(sameColumnLater->curState(), BlockState::Destorying);
    EXPECT_EQ(earlier->curState(), BlockState::Eating) << "already passed in this tick";
    Frame();
    EXPECT_EQ(earlier->curState(), BlockState::Destorying);
}

// Once every queued hit only waits, the ticks in between do nothing; whatever a waiting hit depends
// on may change meanwhile, and the next tick sees it exactly as a tick that looks at every hit.
TEST_F(BoardTickTest, ChangesToWaitingHitsShowInTheNextTick) {
    struct Case {
        const char* name;
        std::function<void(GameBlock& piece, GridEatingCommand& hit)> change;
        BlockState stateAfter;  // of the hit piece after the next tick
        bool pieceStays;        // still on its cell after that tick
        int abandoned;
    };
    const Position cell(4, 6);
    const Position other(7, 1);
    const Case cases[] = {
        {"nothing changes", [](GameBlock&, GridEatingCommand&) {}, BlockState::Destorying, true, 0},
        {"the piece is freed", [&](GameBlock&, GridEatingCommand&) { area.MakeBlockFree(cell.x, cell.y); },
         BlockState::Normal, false, 1},
        {"the piece is marked destroyed", [](GameBlock& piece, GridEatingCommand&) { piece.curState(BlockState::Destory); },
         BlockState::Normal, false, 1},
        {"the hit ends now", [](GameBlock&, GridEatingCommand& hit) { hit.EatCompleteNow(); }, BlockState::Normal, false, 0},
        {"a hit due at once elsewhere",
         [&](GameBlock&, GridEatingCommand&) {
             Piece(other);
             area.CreateEatCommand(other, other, GameElements::None)->SetHitBy(HitType::Match)->StartDelay(-1.0f)->Start();
         },
         BlockState::Destorying, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameBlock* piece = Piece(cell);
        int abandoned = 0;
        GridEatingCommand* hit = area.CreateEatCommand(cell, cell, GameElements::None);
        hit->SetHitBy(HitType::Match)->OnAbandon([&](GridEatingCommand*) { ++abandoned; })->Start();
        Frame();  // the hit starts
        ASSERT_EQ(piece->curState(), BlockState::Destorying);
        Frame();
        Frame();  // only waiting since
        c.change(*piece, *hit);
        Frame();
        EXPECT_EQ(abandoned, c.abandoned);
        EXPECT_EQ(area.m_blocks[cell.x][cell.y] == piece, c.pieceStays);
        if (c.pieceStays) {
            EXPECT_EQ(piece->curState(), c.stateAfter);
        }
        if (area.m_blocks[other.x][other.y] != nullptr) {
            EXPECT_EQ(area.m_blocks[other.x][other.y]->curState(), BlockState::Destorying) << "started in that tick";
        }
        for (int i = 0; i < 60 && area.HasEatCommand(); ++i) Frame();
        EXPECT_FALSE(area.HasEatCommand());
        for (Position p : {cell, other}) area.MakeBlockFree(p.x, p.y);
    }
}

TEST_F(BoardTickTest, AWaitingHitEndsAtTheFirstTickPastItsEndWhateverTheClockDoes) {
    GameBlock* piece = Piece({2, 2});
    Hit({2, 2});
    GridEatingCommand* hit = Queue({2, 2}).m_blockCmds.at(0);
    Frame();
    Frame();
    const float end = hit->m_endTime;
    SetClock(0.5f);  // back before the hit started: nothing is due
    area.Update();
    EXPECT_EQ(piece->curState(), BlockState::Destorying);
    SetClock(end);  // not past the end yet
    area.Update();
    EXPECT_EQ(area.m_blocks[2][2], piece);
    hit->TimeExpand(0.1f);
    SetClock(end + 0.05f);
    area.Update();
    EXPECT_EQ(area.m_blocks[2][2], piece) << "moved on by 0.1 s";
    SetClock(end + 0.15f);
    area.Update();
    EXPECT_EQ(area.m_blocks[2][2], nullptr);
}

TEST_F(BoardTickTest, AQueueIsOnlyAsLongAsWhatItHolds) {
    GameBlock* piece = Piece({2, 3});
    auto hit = [&](Position action) { return GridCommandContainer::GetItem()->SetEatingItem({2, 3}, action, piece); };
    GridCommandContainer& queue = Queue({2, 3});
    GridEatingCommand* a = hit({0, 0});
    GridEatingCommand* b = hit({0, 1});
    GridEatingCommand* c = hit({0, 2});
    for (GridEatingCommand* command : {a, b, c}) queue.SendBlockEatCommand(command);
    queue.CloseBlockCommand(c);
    queue.CloseBlockCommand(b);
    EXPECT_EQ(queue.m_blockCmds, (std::vector<GridEatingCommand*>{a}));
    EXPECT_TRUE(queue.ValidateBlockActionPos({0, 1}));
    GridEatingCommand* d = hit({0, 3});
    queue.SendBlockEatCommand(d);
    EXPECT_EQ(d->Index, 1);
    queue.CloseBlockCommand(a);
    EXPECT_EQ(queue.m_blockCmds, (std::vector<GridEatingCommand*>{nullptr, d})) << "a slot before a command stays";
    queue.CloseBlockCommand(d);
    EXPECT_TRUE(queue.m_blockCmds.empty());
    EXPECT_EQ(queue.GetBlockCommandCount(), 0);
    EXPECT_EQ(GridCommandContainer::BusyRows(2), 0u);
}

// Each tick reopens the slant locks and locks every column again above its highest busy piece
// that is not landing; what the lock pass found is kept while no piece changes its state.
TEST_F(BoardTickTest, TheSlantLocksFollowTheBusyPiecesFromTickToTick) {
    for (int y = 2; y <= 8; ++y) {
        Piece({2, y});
        Piece({6, y});
    }
    const auto locks = [&] { return std::vector<int>(area.m_slantDropingLock.begin(), area.m_slantDropingLock.end()); };
    constexpr int H = GameArea::Height;

    area.m_blocks[2][5]->curState(BlockState::Eating);
    area.m_blocks[2][7]->curState(BlockState::Eating);
    area.m_blocks[6][3]->curState(BlockState::MovingEnd);  // landing: no lock
    Frame();
    EXPECT_EQ(locks(), (std::vector<int>{H, H, 5, H, H, H, H, H, H}));
    Frame();
    EXPECT_EQ(locks(), (std::vector<int>{H, H, 5, H, H, H, H, H, H})) << "a tick without changes";

    area.m_blocks[2][5]->curState(BlockState::Normal);
    area.m_blocks[6][3]->curState(BlockState::Eating);
    Frame();
    EXPECT_EQ(locks(), (std::vector<int>{H, H, 7, H, H, H, 3, H, H}));

    // A busy piece freed: its column opens.
    area.MakeBlockFree(2, 7);
    Frame();
    EXPECT_EQ(locks(), (std::vector<int>{H, H, H, H, H, H, 3, H, H}));

    area.m_blocks[6][3]->curState(BlockState::Normal);
    Frame();
    EXPECT_EQ(locks(), (std::vector<int>(GameArea::Width, H)));
}

}  // namespace
}  // namespace tovanest
