/*
 * Checks the board's own bookkeeping: the layer slots of each cell, the range of layers in use,
 * the pool that pieces are taken from and returned to, the order of columns, and the rules for
 * moving and matching. A test defines the cells it needs, changes them through GameArea and reads
 * the result back from the board's public state or from the captured log. The piece pool, the
 * layer range and the used rectangle are static and shared by all boards, so the fixture gives
 * back pieces and resets the rectangle after each test. The last tests run without the obstacle
 * kinds and put them back when done.
 */
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <deque>
#include <utility>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameRule.h"
#include "board/kinds/ObstacleKind.h"
#include "board/kinds/ObstacleKinds.h"
#include "board/stage/StageData.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "tests/board/BoardTestSupport.h"

namespace tovanest {
namespace {

constexpr int Piece = 5;  // the default piece layer

// A board with default layers whose cells are defined where a test asks for them. Errors reach
// the captured engine log.
class GameAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::InitWithDefaultLayers(area);
        area.ColorCount = 5;
    }
    // The pool outlives the board, so pieces still lying on cells go back to it here; empty cells
    // are simply passed over. The used rectangle is reset because the column test narrows it.
    void TearDown() override {
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.MakeBlockFree(x, y);
        BoardGeometry::ResetUsedRect();
    }

    // Puts a fresh cell in place of whatever was there, so an earlier definition leaves no slots
    // behind. The reference stays valid until the same cell is defined again or cleared.
    StageData::DataItem& Define(int x, int y) {
        area.GridDatas[x][y] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
        return *area.GridDatas[x][y];
    }
    // Raises the flag by hand, because tests that write slots directly bypass SetLayer and
    // ClearLayer, which otherwise keep the range up to date.
    void Recompute() {
        area.m_needRefreshLayer = true;
        area.RefreshMaxMinLayer();
    }

    // Declared before the board so that it is constructed first and destroyed last, and sees what
    // the board logs at both ends of its life.
    testing::EditorLogCapture m_capture;
    GameArea area;
};

// The third argument asks for more than the cell itself: (1, 1) is defined but empty and fails it,
// while (2, 2) passes through the Box in slot 6.
TEST_F(GameAreaTest, CellDataIsThereOnlyOnDefinedCells) {
    Define(1, 1);
    Define(2, 2).Grids[6] = {GameElements::Box, TBlockColor::None, 1};
    area.GridDatas[3][3] = std::make_unique<StageData::DataItem>();  // a cell without slots
    struct Case {
        int x, y;
        bool shallow, deep;
    };
    // Besides the defined cells, the list covers a cell without slots, an undefined one, and
    // coordinates just off the left, right and far row edges, which answer false instead of being
    // read.
    const Case cases[] = {
        {1, 1, true, false}, {2, 2, true, true}, {3, 3, false, false},
        {0, 0, false, false}, {-1, 0, false, false}, {9, 0, false, false}, {0, 11, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(area.HasGridDatas(c.x, c.y, false), c.shallow) << c.x << "," << c.y;
        EXPECT_EQ(area.HasGridDatas(c.x, c.y, true), c.deep) << c.x << "," << c.y;
    }
}

// An element's slot is found through ElementLayerIndex, not through the element itself. Box and
// Hat share slot 6 here, which is what makes several of these checks interesting.
TEST_F(GameAreaTest, LayersAreAddressedByTheElementsLayerIndex) {
    Define(4, 4);
    // The fourth argument is the hit points: the slot ends up holding Box, Color3 and 2.
    area.SetLayer(4, 4, GameElements::Box, 2, TBlockColor::Color3);
    EXPECT_EQ(area.GridDatas[4][4]->Grids[6], (StageData::GridData{GameElements::Box, TBlockColor::Color3, 2}));
    EXPECT_TRUE(area.HasGridElement(4, 4, GameElements::Box));
    EXPECT_FALSE(area.HasGridElement(4, 4, GameElements::Hat));  // same layer, other element
    EXPECT_EQ(area.GetGridElementColor(4, 4, GameElements::Box), TBlockColor::Color3);
    EXPECT_EQ(area.GetGridElementColor(4, 4, GameElements::Hat), TBlockColor::Color3);  // the slot's colour
    // An undefined cell has no slot to read, and the answer is None.
    EXPECT_EQ(area.GetGridElementColor(5, 5, GameElements::Box), TBlockColor::None);

    // A level may move a kind to another layer.
    area.ElementLayerIndex[static_cast<int>(GameElements::Ice)] = 9;
    area.SetLayer(4, 4, GameElements::Ice, 1, TBlockColor::None);
    EXPECT_EQ(area.GridDatas[4][4]->Grids[9].element, GameElements::Ice);
    // Slot 4 is where Ice goes by default; after the move nothing is written there any more.
    EXPECT_EQ(area.GridDatas[4][4]->Grids[4].element, GameElements::None);

    // Clearing a kind empties its slot whatever the slot holds.
    area.ClearLayer(4, 4, GameElements::Hat);
    // The Box is gone although Hat was named, since only the slot number matters for clearing.
    EXPECT_EQ(area.GridDatas[4][4]->Grids[6], StageData::GridData{});
    EXPECT_FALSE(area.HasGridElement(4, 4, GameElements::Box));

    // A layer index of 0 never matches, not even an empty slot.
    area.ElementLayerIndex[static_cast<int>(GameElements::Egg)] = 0;
    area.GridDatas[4][4]->Grids[0].element = GameElements::Egg;
    // The element is really there in slot 0, so the false comes from the index alone.
    EXPECT_FALSE(area.HasGridElement(4, 4, GameElements::Egg));

    // A hole is reported, not written.
    area.SetLayer(6, 6, GameElements::Box, 1, TBlockColor::None);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "SetLayer"));
}

// A preset piece needs both a fitting element and a colour. Block without a colour fails, IceCage
// with one passes, and Egg fails despite its colour. An undefined cell answers false.
TEST_F(GameAreaTest, PresetColourPiecesAreFoundOnTheirSlots) {
    Define(0, 0).Grids[Piece] = {GameElements::Block, TBlockColor::Color2, 1};
    Define(1, 0).Grids[Piece] = {GameElements::Block, TBlockColor::None, 1};
    Define(2, 0).Grids[Piece] = {GameElements::IceCage, TBlockColor::Color1, 1};
    Define(3, 0).Grids[Piece] = {GameElements::Egg, TBlockColor::Color1, 1};
    EXPECT_TRUE(area.HasPreSettingColorBlock(0, 0));
    EXPECT_FALSE(area.HasPreSettingColorBlock(1, 0));
    EXPECT_TRUE(area.HasPreSettingColorBlock(2, 0));
    EXPECT_FALSE(area.HasPreSettingColorBlock(3, 0));
    EXPECT_FALSE(area.HasPreSettingColorBlock(4, 0));
}

TEST_F(GameAreaTest, FlyBombSnapshotFollowsLayerChangesAfterSetUp) {
    std::vector<Position> refreshed;
    // Stands in for the real refresh and records the cells it is asked for, in order and with
    // repeats.
    area.m_refreshFlyBombSnapshot = [&](int x, int y) { refreshed.emplace_back(x, y); };
    Define(2, 3);

    // While the level is being filled in, setting a layer does not ask for a refresh.
    area.IsInitData = true;
    area.SetLayer(2, 3, GameElements::Ice, 1, TBlockColor::None);
    EXPECT_TRUE(refreshed.empty());
    area.ClearLayer(2, 3, GameElements::Ice);  // clearing always refreshes
    EXPECT_EQ(refreshed, (std::vector<Position>{{2, 3}}));

    area.IsInitData = false;
    area.SetLayer(2, 3, GameElements::Ice, 1, TBlockColor::None);
    // The second entry comes from the same SetLayer call that was silent before; only IsInitData
    // has changed.
    EXPECT_EQ(refreshed, (std::vector<Position>{{2, 3}, {2, 3}}));
}

// Growing and shrinking work differently: SetLayer widens the range at once, while ClearLayer only
// raises a flag when an end of the range may have moved, and the next refresh recomputes it.
TEST_F(GameAreaTest, LayerRangeShrinksAtTheRefreshAfterItsEndIsCleared) {
    Define(0, 0);
    Define(5, 5);
    Recompute();
    // Defined cells without elements leave the range inverted, the minimum at the top value and
    // the maximum at None. This is how an empty range is told from a real one.
    EXPECT_EQ(GameArea::MinLayer, GameLayer::Max);
    EXPECT_EQ(GameArea::MaxLayer, GameLayer::None);

    area.SetLayer(0, 0, GameElements::Block, 1, TBlockColor::Color1);   // layer 5
    area.SetLayer(5, 5, GameElements::Ice, 1, TBlockColor::None);       // layer 4
    area.SetLayer(5, 5, GameElements::Curtain, 1, TBlockColor::None);   // layer 10, the only one
    // No refresh has run since the three calls above, so the widening is SetLayer's own work.
    EXPECT_EQ(GameArea::MinLayer, GameLayer::Layer4);
    EXPECT_EQ(GameArea::MaxLayer, GameLayer::Layer10);

    // The Curtain was the only element on layer 10, the upper end, so the maximum may now be too
    // high.
    area.ClearLayer(5, 5, GameElements::Curtain);
    EXPECT_TRUE(area.m_needRefreshLayer);
    EXPECT_EQ(GameArea::MaxLayer, GameLayer::Layer10);  // only at the next refresh
    area.RefreshMaxMinLayer();
    EXPECT_FALSE(area.m_needRefreshLayer);
    EXPECT_EQ(GameArea::MaxLayer, GameLayer::Layer5);
    EXPECT_EQ(GameArea::MinLayer, GameLayer::Layer4);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "<GameLayer>"));
    // The log names both ends after the recount: the Block on layer 5 and the Ice on layer 4 are
    // what is left.
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Info, "Max:Layer5 Min:Layer4"));

    // A clear inside the range leaves it alone.
    area.SetLayer(5, 5, GameElements::Curtain, 1, TBlockColor::None);  // layer 10
    area.SetLayer(5, 5, GameElements::Box, 1, TBlockColor::None);      // layer 6
    // Lowered by hand, so that the next check sees only what clearing the Box does. Layer 6 lies
    // strictly between 4 and 10 and cannot move an end.
    area.m_needRefreshLayer = false;
    area.ClearLayer(5, 5, GameElements::Box);
    EXPECT_FALSE(area.m_needRefreshLayer);
    area.ClearLayer(5, 5, GameElements::Curtain);

    area.ClearLayer(0, 0, GameElements::Block);
    area.ClearLayer(5, 5, GameElements::Ice);
    // With the last elements cleared, the recount has to return to the inverted values and not
    // keep the old ends.
    area.RefreshMaxMinLayer();
    EXPECT_EQ(GameArea::MinLayer, GameLayer::Max);
    EXPECT_EQ(GameArea::MaxLayer, GameLayer::None);
}

// The slot is written directly, out of step with the layer index, to tell the two apart: counting
// by slot would give layer 2.
TEST_F(GameAreaTest, LayerRangeUsesTheLevelsLayerOfEachElement) {
    Define(1, 1).Grids[2] = {GameElements::Box, TBlockColor::None, 1};  // stored in slot 2
    Recompute();
    EXPECT_EQ(GameArea::MinLayer, GameLayer::Layer6);  // Box's layer, not the slot number
    EXPECT_EQ(GameArea::MaxLayer, GameLayer::Layer6);
}

// A piece queued twice could later be handed to two cells at once. The test frees one piece, puts
// the same pointer back on the cell and frees it again.
TEST_F(GameAreaTest, FreeingAFreePieceNeverQueuesItTwice) {
    Define(3, 3);
    // Sizes are compared with this value and not with a constant, because other tests share the
    // pool and may have made it larger.
    const std::size_t poolBefore = GameArea::m_blockPool.size();
    GameBlock* piece = area.GetFreeCapBlock();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->IsInUse());
    EXPECT_EQ(GameArea::m_blockPool.size(), poolBefore - 1);
    // Taking a piece from the pool does not place it; that is left to the caller.
    area.m_blocks[3][3] = piece;
    EXPECT_EQ(area.GetBlock(Position(3, 3)), piece);

    area.MakeBlockFree(3, 3);
    EXPECT_EQ(area.m_blocks[3][3], nullptr);
    EXPECT_EQ(GameArea::m_blockPool.size(), poolBefore);
    // Freed pieces join at the back, so the one freed last is also the last to be reused.
    EXPECT_EQ(GameArea::m_blockPool.back(), piece);

    // The same, already free piece put on a cell again: the cell is emptied, the pool unchanged.
    area.m_blocks[3][3] = piece;
    area.MakeBlockFree(3, 3);
    EXPECT_EQ(area.m_blocks[3][3], nullptr);
    EXPECT_EQ(GameArea::m_blockPool.size(), poolBefore);
    EXPECT_EQ(std::count(GameArea::m_blockPool.begin(), GameArea::m_blockPool.end(), piece), 1);
    // The refusal is logged, which is the only trace of the second free apart from the emptied
    // cell.
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "MakeFree error! id = "));

    // An empty cell, and cells off the board, do nothing.
    area.MakeBlockFree(4, 4);
    area.MakeBlockFree(-1, 20);
    EXPECT_EQ(GameArea::m_blockPool.size(), poolBefore);
    EXPECT_EQ(area.GetBlock(Position(-1, 20)), nullptr);
}

// The pool is a queue: pieces leave at the front and return at the back.
TEST_F(GameAreaTest, PoolIsMadeOnceAndHandsOutTheOldestPiece) {
    const std::size_t size = GameArea::m_blockPool.size();
    // A lower bound and not an exact size, since a board that finds the pool empty makes an extra
    // piece that later joins it.
    EXPECT_GE(size, static_cast<std::size_t>(GameArea::InitialBlockCount));
    area.Init();  // a later board only clears the hit queues
    EXPECT_EQ(GameArea::m_blockPool.size(), size);
    // Positions are still available after the second Init.
    EXPECT_EQ(GameArea::GetGamePos(4, 7), Position(4, 7));

    GameBlock* oldest = GameArea::m_blockPool.front();
    GameBlock* taken = area.GetFreeCapBlock();
    EXPECT_EQ(taken, oldest);
    // A piece comes out of the pool in its neutral state, with no element, so the caller has to
    // give it one.
    EXPECT_EQ(taken->curState(), BlockState::Normal);
    EXPECT_EQ(taken->Element(), GameElements::None);
    // Placed on a cell so that TearDown returns it to the pool.
    area.m_blocks[0][0] = taken;
}

TEST_F(GameAreaTest, EmptyPoolStillGivesAPiece) {
    std::deque<GameBlock*> saved;
    // Swapping with an empty queue drains the shared pool without losing the pointers.
    std::swap(saved, GameArea::m_blockPool);
    GameBlock* piece = area.GetFreeCapBlock();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->IsInUse());
    // A piece made on demand is already tied to the board that asked for it.
    EXPECT_EQ(piece->area, &area);
    // The new piece is in use and so must not be waiting in the pool as well; it enters only when
    // it is freed.
    EXPECT_TRUE(GameArea::m_blockPool.empty());
    area.m_blocks[0][0] = piece;
    area.MakeBlockFree(0, 0);
    ASSERT_EQ(GameArea::m_blockPool.size(), 1u);
    // The saved pieces queue up behind the new one, which leaves the pool one piece larger than
    // before the test.
    for (GameBlock* b : saved) GameArea::m_blockPool.push_back(b);
}

// Every field is first moved off its neutral value, so each check after the free proves a reset
// and not a value that was never touched.
TEST_F(GameAreaTest, FreedPieceIsResetAndNeverGetsAnOldIdBack) {
    GameBlock* piece = area.GetFreeCapBlock();
    piece->area = &area;  // the caller places the piece on its board
    area.m_blocks[1][1] = piece;
    EXPECT_NE(piece->id, 0);
    piece->SetElement(GameElements::Bomb, false);
    piece->color = TBlockColor::Color2;
    piece->hp = 3;
    piece->curState(BlockState::Moving);
    piece->hitBy = HitType::Bomb;
    piece->targetY = 7;
    piece->x_move = 4;
    piece->y_move = -2;
    piece->fixedColor = true;
    piece->genStep = 2;
    piece->dropingStartTime = 1.5f;
    piece->droppingFrom = Position(1, 0);
    piece->eatDuration = 0.25f;
    piece->subElement = GameElements::Rainbow;
    piece->subElementHp = 2;
    piece->subElementColor = TBlockColor::Color4;
    // Kept to show that freeing gives the piece a new, higher id. An id remembered from before
    // then no longer matches the piece.
    const int before = piece->id;

    area.MakeBlockFree(1, 1);
    EXPECT_GT(piece->id, before);
    const int afterFirstFree = piece->id;
    EXPECT_FALSE(piece->IsInUse());
    EXPECT_EQ(piece->Element(), GameElements::None);
    EXPECT_EQ(piece->color, TBlockColor::None);
    // Hit points go back to 1, not 0, whereas the sub-element's go to 0.
    EXPECT_EQ(piece->hp, 1);
    EXPECT_EQ(piece->curState(), BlockState::Normal);
    EXPECT_EQ(piece->hitBy, HitType::None);
    // Here -1 means no target row, since 0 is a real row; the step fields below rest at -1 too.
    EXPECT_EQ(piece->targetY, -1);
    EXPECT_EQ(piece->x_move, 0);
    EXPECT_EQ(piece->y_move, 0);
    EXPECT_FALSE(piece->fixedColor);
    EXPECT_EQ(piece->genStep, -1);
    EXPECT_EQ(piece->hitStep, -1);
    EXPECT_EQ(piece->dropingStartTime, 0.0f);
    EXPECT_EQ(piece->droppingFrom, Position::UnAvailablePos);
    EXPECT_EQ(piece->eatDuration, 0.25f);  // kept
    EXPECT_EQ(piece->area, &area);         // kept
    EXPECT_EQ(piece->subElement, GameElements::None);
    EXPECT_EQ(piece->subElementHp, 0);
    EXPECT_EQ(piece->subElementColor, TBlockColor::None);

    // Taking it into use twice is refused.
    std::deque<GameBlock*> saved;
    std::swap(saved, GameArea::m_blockPool);
    GameArea::m_blockPool.push_back(piece);
    GameBlock* again = area.GetFreeCapBlock();
    EXPECT_EQ(again, piece);
    EXPECT_EQ(again->id, afterFirstFree);  // taking a piece into use keeps its id
    // The piece is already in use, so the call is refused and logged.
    again->MakeActive();
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "MakeActive error! id = "));
    std::swap(saved, GameArea::m_blockPool);
    area.m_blocks[1][1] = again;
    area.MakeBlockFree(1, 1);
    EXPECT_GT(again->id, afterFirstFree);
}

// The index runs along the rows, nine cells to each: index 39 is 4 * 9 + 3 and so column 3, row 4.
// The board has 9 x 11 cells, which makes 98 the last valid index.
TEST_F(GameAreaTest, CachedPositionsExistOnlyOnTheBoard) {
    struct Case {
        int index;
        Position expected;
    };
    const Case cases[] = {{0, {0, 0}}, {39, {3, 4}}, {98, {8, 10}}, {9, {0, 1}},
                          {-1, Position::UnAvailablePos}, {99, Position::UnAvailablePos},
                          {-9, Position::UnAvailablePos}};
    for (const auto& c : cases) EXPECT_EQ(GameArea::GetGamePos(c.index), c.expected) << c.index;
    // Column 9 is rejected for itself. Turned into an index first, it would be 9 and name the
    // valid cell (0, 1).
    EXPECT_EQ(GameArea::GetGamePos(9, 0), Position::UnAvailablePos);
    EXPECT_EQ(GameArea::GetGamePos(8, 10), Position(8, 10));
}

// Levels have to replay the same way from the same seed, so the test fixes both the resulting
// order and the number of random draws behind it.
TEST_F(GameAreaTest, ColumnOrderIsAShuffleOfTheUsedColumnsFromTheSeed) {
    // Both ends are inclusive, so columns 2 to 6 are five columns.
    BoardGeometry::BlockXStart = 2;
    BoardGeometry::BlockXEnd = 6;
    area.m_gameRandom.SetSeed(4242);
    // Each flag is set to the opposite of its starting value, so the checks below can tell that
    // ClearArea resets it.
    area.hasHatClosed = true;
    area.hasEmitterDelet = true;
    area.StopDropping = true;
    area.m_bDropFromLeft = false;
    area.m_needProcessDropDownEnd = true;
    area.ClearArea();

    // Sorting a copy checks the contents alone: each used column appears once and no other does.
    // The order itself is checked further down.
    std::vector<int> sorted = area.m_randomColunms;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(area.m_bDropFromLeft);
    EXPECT_FALSE(area.m_needProcessDropDownEnd || area.StopDropping || area.hasEmitterDelet || area.hasHatClosed);

    // One draw per column, ascending columns, stable sort by key.
    GameRandom replay(0);
    replay.SetSeed(4242);
    std::vector<std::pair<int, int>> keyed;
    for (int column = 2; column <= 6; ++column) keyed.emplace_back(replay.Next(), column);
    // Should two columns draw the same key, the stable sort leaves the lower column first.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<int> expected;
    for (auto& k : keyed) expected.push_back(k.second);
    EXPECT_EQ(area.m_randomColunms, expected);
    // Equal generator states mean that ClearArea drew exactly five numbers. An extra draw would
    // shift everything random that follows.
    EXPECT_EQ(area.m_gameRandom.GetSeed(), replay.GetSeed());

    // A second board with the same seed arrives at the same order, because it reads the same
    // static used rectangle and nothing from the first board.
    GameArea other;
    other.m_gameRandom.SetSeed(4242);
    other.ClearArea();
    EXPECT_EQ(other.m_randomColunms, expected);
}

TEST_F(GameAreaTest, ClearLogicForgetsTheCells) {
    Define(0, 0);
    Define(8, 10);
    area.m_needProcessDropDownEnd = true;
    // Defined cells are dropped altogether, not just emptied, here at the first and the last cell
    // of the board.
    area.ClearLogic();
    EXPECT_FALSE(area.HasGridDatas(0, 0, false));
    EXPECT_FALSE(area.HasGridDatas(8, 10, false));
    EXPECT_FALSE(area.m_needProcessDropDownEnd);
}

// Only what lies above the piece layer, slot 5, can hold a piece back, and Foam and HardTiles do
// not. One blocking element is enough, whether it sits above or below the Foam.
TEST_F(GameAreaTest, PiecesMoveThroughFoamAndHardTilesOnly) {
    struct Case {
        std::vector<std::pair<int, GameElements>> slots;
        bool moveAble;
    };
    const std::vector<Case> cases{
        {{}, true},
        {{{4, GameElements::Ice}}, true},          // below the pieces
        {{{6, GameElements::Box}}, false},
        {{{10, GameElements::Curtain}}, false},
        {{{8, GameElements::Foam}}, true},
        {{{8, GameElements::HardTiles}}, true},
        {{{8, GameElements::Foam}, {6, GameElements::Box}}, false},
        {{{10, GameElements::Curtain}, {8, GameElements::Foam}}, false},
    };
    for (const auto& c : cases) {
        // Defining the cell again for each case throws away the slots of the case before.
        auto& cell = Define(2, 2);
        for (const auto& [slot, element] : c.slots) cell.Grids[static_cast<std::size_t>(slot)].element = element;
        EXPECT_EQ(area.ValidateGridMoveAbleState(2, 2), c.moveAble) << c.slots.size();
    }
    EXPECT_FALSE(area.ValidateGridMoveAbleState(3, 3));  // a hole
}

// Three cells differ only in what covers the piece: nothing at (1, 1), Foam at (2, 1) and a Box at
// (3, 1).
TEST_F(GameAreaTest, PieceTestsAskTheCellAndTheState) {
    Define(1, 1);
    Define(2, 1).Grids[8].element = GameElements::Foam;
    Define(3, 1).Grids[6].element = GameElements::Box;
    GameBlock* piece = area.GetFreeCapBlock();
    piece->area = &area;
    piece->SetElement(GameElements::Block, false);
    piece->color = TBlockColor::Color1;
    // The piece stays on this cell throughout. The cases pass other coordinates, so what counts is
    // the cell named in the call, not the one the piece lies on.
    area.m_blocks[1][1] = piece;

    struct Case {
        int x;
        BlockState state;
        bool drop, exchange, match;
    };
    // A piece that has just stopped, in MovingEnd, may fall on or match but not be swapped. Foam
    // lets a piece fall but allows neither swap nor match, and the Box forbids all three.
    const Case cases[] = {
        {1, BlockState::Normal, true, true, true},     {1, BlockState::MovingEnd, true, false, true},
        {1, BlockState::Moving, false, false, false},  {1, BlockState::Eating, false, false, false},
        {2, BlockState::Normal, true, false, false},   {3, BlockState::Normal, false, false, false},
    };
    for (const auto& c : cases) {
        piece->curState(c.state);
        EXPECT_EQ(piece->DropDownAble(c.x, 1), c.drop) << c.x << " " << static_cast<int>(c.state);
        EXPECT_EQ(piece->ExchangeAble(c.x, 1), c.exchange) << c.x << " " << static_cast<int>(c.state);
        EXPECT_EQ(piece->MatchAble(c.x, 1), c.match) << c.x << " " << static_cast<int>(c.state);
    }
    piece->curState(BlockState::Normal);
    piece->color = TBlockColor::None;
    // Matching needs a colour, swapping does not.
    EXPECT_FALSE(piece->MatchAble(1, 1));
    EXPECT_TRUE(piece->ExchangeAble(1, 1));
}

TEST_F(GameAreaTest, StepsChangeIsAnnouncedOnNormalLevels) {
    std::vector<int> announced;
    // The new step count arrives as the first argument and must be an int, or the cast throws.
    const MessageCenter::Message listener([&](const MessageCenter::Args& args) {
        announced.push_back(std::any_cast<int>(args.at(0)));
    });
    MessageCenter::Instance().AddListener(MessageName::ON_STEPS_CHANGE, listener);
    area.StageType = StageData::StageType::Normal;
    area.LeftSteps(12);
    area.StageType = StageData::StageType::TimeReward;
    area.LeftSteps(5);
    // The message centre outlives this test while the listener refers to a local vector, so it has
    // to be removed before the test ends.
    MessageCenter::Instance().RemoveListener(MessageName::ON_STEPS_CHANGE, listener);
    // The timed level stores the count like any other; only the announcement is left out, so 5 is
    // missing from the list.
    EXPECT_EQ(area.LeftSteps(), 5);
    EXPECT_EQ(announced, (std::vector<int>{12}));
}

// Uses a GameLogic with its own board instead of the fixture's, because the request for the check
// is a flag on the logic that runs the level.
TEST(GameAreaStepsTest, RunningOutOfMovesOnANormalLevelAsksForTheFinishCheck) {
    GameLogic logic;
    GameArea& area = *logic.gameArea;
    area.StageType = StageData::StageType::TimeReward;
    area.LeftSteps(0);
    EXPECT_FALSE(logic.needCheckStage) << "a timed level ends by its clock";
    area.StageType = StageData::StageType::Normal;
    area.LeftSteps(1);
    // One move left is not the end; only reaching 0 raises the flag.
    EXPECT_FALSE(logic.needCheckStage);
    area.LeftSteps(0);
    EXPECT_TRUE(logic.needCheckStage);
    // Lowered by hand, so that the next check can see whether the other board raises it again.
    logic.needCheckStage = false;
    GameArea other;  // not the running level's board
    other.LeftSteps(0);
    EXPECT_FALSE(logic.needCheckStage);
}

TEST_F(GameAreaTest, NewBoardStartsEmpty) {
    GameArea fresh;
    for (const auto& goal : fresh.CollectTargets) EXPECT_FALSE(goal.has_value());
    for (const auto& budget : fresh.DropCountData) EXPECT_FALSE(budget.has_value());
    // Both tables have one entry per element number, 62 in all, and start at 0. Index 0 matches no
    // slot, so elements cannot be found before a level or a test sets their layers.
    EXPECT_EQ(fresh.ElementLayerIndex, std::vector<int>(62, 0));
    EXPECT_EQ(fresh.ElementFlyBombScore, std::vector<int>(62, 0));
    // Starts raised, although the board has no elements yet.
    EXPECT_TRUE(fresh.m_needRefreshLayer);
    EXPECT_TRUE(fresh.m_bDropFromLeft);
    EXPECT_TRUE(fresh.m_randomColunms.empty());
    EXPECT_EQ(fresh.m_slantDropingLock, (std::array<int, 9>{}));
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 11; ++y) {
            EXPECT_EQ(fresh.GridDatas[x][y], nullptr);
            EXPECT_EQ(fresh.m_blocks[x][y], nullptr);
        }
}

// The obstacle kinds are installed by the game's start-up. A board made before that says so, reads
// the plain row for every obstacle and refuses to take a level, without failing otherwise.
class GameAreaWithoutKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto installed = ObstacleKinds::All();
        // Keeps the pointers of the installed rows, so that TearDown can put back the very same
        // ones.
        m_installed.assign(installed.begin(), installed.end());
        // The kinds are global, so installing an empty list affects any board made from here on,
        // not just this test's.
        ObstacleKinds::Install({});
    }
    void TearDown() override { ObstacleKinds::Install(m_installed); }

    // Already running when a test makes its board, so messages from the board's constructor are
    // caught.
    testing::EditorLogCapture capture;

private:
    std::vector<const ObstacleKind*> m_installed;
};

TEST_F(GameAreaWithoutKindsTest, IsLoggedPlaysEveryObstacleAsPlainAndRefusesALevel) {
    // Without this the checks below would say nothing about the missing kinds, so the test stops
    // here if it fails.
    ASSERT_FALSE(ObstacleKinds::Installed());
    GameArea area;
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "board made before the obstacle kinds were installed"));

    // Compares addresses: the lookup falls back to the one shared plain row and does not make a
    // copy of it.
    EXPECT_EQ(&ObstacleKinds::Of(GameElements::Box), &ObstacleKinds::Plain());
    EXPECT_EQ(GameRule::GetElementMaxHp(GameElements::Box), ObstacleKinds::Plain().maxHp);
    EXPECT_EQ(GameRule::GetElementLayer(GameElements::Box), ObstacleKinds::Plain().layer);

    StageData level;
    std::string error;
    // Refusal is reported twice over, by the return value and by the text written through the
    // pointer.
    EXPECT_FALSE(area.RefreshStageData(level, 1, &error));
    EXPECT_EQ(error, "the obstacle kinds are not installed");
    EXPECT_FALSE(area.IsInitData) << "the board took nothing of the level";
    area.Update();  // a tick of the empty board is harmless
}

TEST_F(GameAreaWithoutKindsTest, InstallingTheRowsAgainBringsEveryKindBack) {
    // Called by hand to bring the kinds back in the middle of the test. The framework calls it
    // once more at the end, which installs the same rows again.
    TearDown();
    ASSERT_TRUE(ObstacleKinds::Installed());
    EXPECT_NE(&ObstacleKinds::Of(GameElements::Box), &ObstacleKinds::Plain());
    GameArea area;
    // The search text is shorter than the message expected in the test above, so it still catches
    // that message if its wording around these words changes.
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, "obstacle kinds"));
}

}  // namespace
}  // namespace tovanest
