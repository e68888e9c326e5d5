/*
 * Drives hits on board cells from their creation to their end and checks what each tick changes. A
 * test places pieces or layer elements, makes a command through CreateEatCommand, and then moves
 * the game clock and ticks the area: the start of a hit takes the point and sends the notices, and
 * its end frees, empties or rests the target. The fixture's RecordingBoard logs those notices in
 * order, so tests can compare both content and sequence. The last two tests run a whole GameLogic
 * to see goals credited; they reset the clocks and the static layer range before and after,
 * because both outlive a test.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GameRandom.h"
#include "board/GameRule.h"
#include "board/MatchConfig.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"
#include "framework/util/Timer.h"
#include "board/stage/CollectItem.h"
#include "board/ObstacleContainers.h"
#include "platform/device/Log.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/board/HitBoardTest.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/ClockReset.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using testing::CellToken;
using testing::Layer;

// Board services that answer as the real board does (follow-up hits, hits left, hard machines)
// and record the notices the damage resolution sends them.
class RecordingBoard : public ObstacleContainers {
public:
    // One line per notice, in the order received. It grows for the whole test, so a test that
    // loops over cases has to clear it between them.
    std::vector<std::string> calls;

    // The colour is left out of the log, so these tests do not pin which colour is passed on.
    void SideMatch(int x, int y, const Position& action, HitType hitType, TBlockColor, bool weak) override {
        calls.push_back("side " + Position(x, y).ToString() + " by " + action.ToString() + " " + ToString(hitType) +
                        (weak ? " weak" : ""));
    }
    // Logs the centre alone; size and timing arguments are dropped. No damage is done to the cells
    // around it, which keeps a special's blast out of the test.
    void BombSquare(const Position& cell, const Position&, int, int, float, float) override {
        calls.push_back("bomb " + cell.ToString());
    }
    void ClearGridSnapshot(int x, int y) override { calls.push_back("unaim " + Position(x, y).ToString()); }
    void PlayCollectElementEffect(const Position& cell) override { calls.push_back("event " + cell.ToString()); }
};

// A 9 x 11 board of defined cells with the default layers, driven frame by frame on the game clock.
class GameAreaEatTest : public testing::HitBoardTest<RecordingBoard> {
protected:
    // Ticks until no queue holds a command. Reaching the limit is not reported as a failure, so a
    // test that depends on the queues being empty checks HasEatCommand itself.
    void Settle(int maxFrames = 200) {
        for (int i = 0; i < maxFrames && area.HasEatCommand(); ++i) Frame();
    }

    // A piece standing on the cell, written into the piece layer as a level does.
    GameBlock* Piece(Position cell, GameElements element = GameElements::Block, int hp = 1,
                     TBlockColor color = TBlockColor::Color1) {
        return testing::PlacePiece(area, cell, element, hp, color);
    }
    void Obstacle(Position cell, GameElements element, int hp, TBlockColor color = TBlockColor::None) {
        area.SetLayer(cell.x, cell.y, element, hp, color);
    }
    // Hits the cell's top element by the action at `action`.
    void Hit(Position cell, Position action, HitType hitType = HitType::Match, float startDelay = 0.0f,
             bool clear = false) {
        // The chain needs no null check: a refused hit yields the shared unavailable command,
        // which accepts the same calls and queues nothing. Passing None as the element leaves the
        // choice of target to the area.
        area.CreateEatCommand(cell, action, GameElements::None)
            ->SetHitBy(hitType)
            ->StartDelay(startDelay)
            ->ClearGrid(clear)
            ->Start();
    }
};

// Follows three pieces hit at the same moment with different delays and notes when each one starts
// to be destroyed and when its cell is emptied.
TEST_F(GameAreaEatTest, PlainPiecesStartAfterTheirDelayEndAfterTheEatTimeAndAreFreedInTheSameTick) {
    const float eat = MatchConfig::Instance().EatTime;
    // Row 10 is the bottom row of the board, as y grows downwards.
    const std::array<Position, 3> cells{Position(2, 10), Position(3, 10), Position(4, 10)};
    const std::array<float, 3> delays{0.0f, 0.05f, 0.10f};
    std::array<GameBlock*, 3> pieces{};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        pieces[i] = Piece(cells[i]);
        // All three hits name the middle cell as their action, as one match would; only the delays
        // differ.
        Hit(cells[i], cells[1], HitType::Match, delays[i]);
        EXPECT_EQ(pieces[i]->curState(), BlockState::Eating);
    }
    // The clock has not moved since the hits were made, so their delays count from this value.
    const float start = Timer::s_currentGameTime;
    // A negative time means not seen yet, so the first tick that shows the change is recorded and
    // later ones are ignored.
    std::array<float, 3> destoryingAt{-1, -1, -1};
    std::array<float, 3> freedAt{-1, -1, -1};
    // Frames that never fall on a start or end time.
    const float frame = 0.0063f;
    // With steps of 0.0063 s, the delay of 0.05 s is first passed at frame 8 (0.0504 s) and the
    // delay of 0.10 s at frame 16 (0.1008 s). The 100 frames cover 0.63 s.
    for (int i = 0; i < 100; ++i) {
        Frame(frame);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // The cell is compared with the remembered pointer first, so the state is read only
            // while that piece still stands there.
            if (destoryingAt[i] < 0 && area.m_blocks[cells[i].x][cells[i].y] == pieces[i] &&
                pieces[i]->curState() == BlockState::Destorying) {
                destoryingAt[i] = Timer::s_currentGameTime - start;
            }
            // The remembered pointer is still readable after the cell is emptied; the piece just
            // has to report that it is no longer in use.
            if (freedAt[i] < 0 && area.m_blocks[cells[i].x][cells[i].y] == nullptr) {
                freedAt[i] = Timer::s_currentGameTime - start;
                // A destroyed piece never stays on the board with state Destory.
                EXPECT_FALSE(pieces[i]->IsInUse()) << i;
            }
        }
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The first tick strictly after the start time, and after start + eat time.
        EXPECT_GT(destoryingAt[i], delays[i]) << i;
        // One frame is the whole tolerance: a start that slips to a second tick fails here.
        EXPECT_LE(destoryingAt[i], delays[i] + frame) << i;
        EXPECT_GT(freedAt[i], delays[i] + eat) << i;
        EXPECT_LE(freedAt[i], delays[i] + eat + frame) << i;
    }
    EXPECT_FALSE(area.HasEatCommand());
}

TEST_F(GameAreaEatTest, AHitMadeAtGameTimeZeroRunsThroughTheTick) {
    // The hit gets a start time of exactly 0, which must count as a real time and not as a hit
    // that has not been started.
    SetClock(0.0f);
    GameBlock* piece = Piece({0, 0});
    Hit({0, 0}, {0, 0}, HitType::Match);
    Frame();
    EXPECT_EQ(piece->curState(), BlockState::Destorying);
    Settle();
    EXPECT_EQ(area.m_blocks[0][0], nullptr);
}

// Two hits wait in the queue of one piece. The one made first has a delay of 0.05 s, so the one
// made second ends earlier and has to go first.
TEST_F(GameAreaEatTest, EachQueueAdvancesOneCommandPerFrameTheOneEndingFirst) {
    GameBlock* piece = Piece({4, 4}, GameElements::Block, 3);
    Hit({4, 4}, {1, 1}, HitType::Bomb, 0.05f);
    Hit({4, 4}, {2, 2}, HitType::Bomb);
    ASSERT_EQ(Queue({4, 4}).GetBlockCommandCount(), 2);
    SetClock(Timer::s_currentGameTime + 0.1f);  // both hits are due to start
    // Ticking three times with the clock standing still shows that extra ticks do not let the
    // second hit in: hp goes from 3 to 2 and stays there.
    for (int i = 0; i < 3; ++i) area.Update();
    // Only the hit ending first has started; the other waits until it has ended.
    EXPECT_EQ(piece->hp, 2);
    EXPECT_EQ(Queue({4, 4}).GetBlockCommandCount(), 2);
    // The clock is now 0.1 s plus the eat time past the creation of the hits, beyond the end of
    // the first one to run.
    SetClock(Timer::s_currentGameTime + MatchConfig::Instance().EatTime);
    area.Update();
    // This tick was spent on closing the first hit: the queue shrinks to one command while hp is
    // still 2. The next tick starts the remaining hit and takes hp to 1.
    EXPECT_EQ(piece->hp, 2);
    EXPECT_EQ(Queue({4, 4}).GetBlockCommandCount(), 1);
    area.Update();
    EXPECT_EQ(piece->hp, 1);
}

TEST_F(GameAreaEatTest, TheTickWalksTheShuffledColumnsAndEachColumnBottomUp) {
    // A fixed column order makes the sequence predictable. The hits are made in another order than
    // the walk: column 6 comes first, then column 1 with row 9 before row 2, then column 0.
    area.m_randomColunms = {6, 1, 0, 2, 3, 4, 5, 7, 8};
    for (Position cell : {Position(1, 2), Position(1, 9), Position(6, 0), Position(0, 10)}) {
        Piece(cell);
        Hit(cell, cell, HitType::Match);
    }
    Frame();
    EXPECT_EQ(board.calls, (std::vector<std::string>{"side (6,0) by (6,0) Match", "side (1,9) by (1,9) Match",
                                                     "side (1,2) by (1,2) Match", "side (0,10) by (0,10) Match"}));
}

// Cells covered by one hard machine share the queue of its anchor, so an action that reaches
// several of them costs the machine a single hit.
TEST_F(GameAreaEatTest, OneActionHitsAMultiCellRecordOnceAtItsAnchor) {
    area.HardMachines.hardMachines.push_back(stage::HardMachine{});
    area.HardMachines.hardMachines.back().point = Position(2, 2);
    // Has to follow the setting of the anchor point, since the covered cells are worked out from
    // the record as it stands now.
    area.HardMachines.InitData(area);
    const std::array<Position, 3> covered{Position(2, 2), Position(3, 2), Position(3, 3)};
    // Three cells are hit by the same action (5,5), which leaves one command at (2,2) and none in
    // the queues of the other cells.
    for (const Position& cell : covered) Hit(cell, {5, 5}, HitType::Bomb);
    EXPECT_EQ(Queue({2, 2}).GetGridCommandCount(), 1);
    EXPECT_EQ(Queue({3, 2}).GetGridCommandCount() + Queue({3, 3}).GetGridCommandCount(), 0);
    // Another action is a new hit, even on a cell that was struck before, and it too is queued at
    // the anchor.
    Hit({3, 3}, {3, 0}, HitType::LineBomb);
    EXPECT_EQ(Queue({2, 2}).GetGridCommandCount(), 2);
    // The command carries the anchor as its position, not the covered cell that was aimed at.
    EXPECT_EQ(Queue({2, 2}).GetValidGridCommand()->GetLogicPos(), Position(2, 2));
}

// The search runs from the top layer down and skips what can no longer take a hit. The last
// argument, when true, makes it ignore the hits already on their way.
TEST_F(GameAreaEatTest, ElementPriorityFindsWhatAHitStrikes) {
    const GameLayer top = GameLayer::Layer10;
    const GameLayer bottom = GameLayer::Layer1;

    // A piece on ice at (1, 1); boxes of 2 hp at (5, 5), over ice, and at (6, 5), over a piece.
    testing::Paint(area, testing::Layers{.cell = {/*    0 1 2 3 4 5  6  */
                                                  /*0*/ ". . . . . .  .",
                                                  /*1*/ ". . . . . .  .",
                                                  /*2*/ ". . . . . .  .",
                                                  /*3*/ ". . . . . .  .",
                                                  /*4*/ ". . . . . .  .",
                                                  /*5*/ ". . . . . B2 B2"},
                                         .piece = {/*    0 1 2 3 4 5 6 7 8 */
                                                   /*0*/ ". . . . . . . . .",
                                                   /*1*/ ". R . . . . . . .",
                                                   /*2*/ ". . . . . . . . .",
                                                   /*3*/ ". . . . . . . . .",
                                                   /*4*/ ". . . . . . . . .",
                                                   /*5*/ ". . . . . . R . .",
                                                   /*6*/ ". . . . . . . . .",
                                                   /*7*/ ". . . . . . . . .",
                                                   /*8*/ ". . . . . . . . .",
                                                   /*9*/ ". . . . . . . . .",
                                                   /*10*/ ". . . . . . . . ."},
                                         .under = {/*0*/ ". .  . . . .",
                                                   /*1*/ ". I1 . . . .",
                                                   /*2*/ ". .  . . . .",
                                                   /*3*/ ". .  . . . .",
                                                   /*4*/ ". .  . . . .",
                                                   /*5*/ ". .  . . . I1"}});
    GameBlock* onIce = area.m_blocks[1][1];
    EXPECT_EQ(area.GetElementPriority(1, 1, top, bottom, false), GameElements::Block);
    // A piece in this state, or one being destroyed, is no longer a target, so the ice beneath it
    // is found instead.
    onIce->curState(BlockState::GenerateBomb);
    EXPECT_EQ(area.GetElementPriority(1, 1, top, bottom, false), GameElements::Ice);
    onIce->curState(BlockState::Destorying);
    EXPECT_EQ(area.GetElementPriority(1, 1, top, bottom, false), GameElements::Ice);

    // A box with 2 hits left and 2 hits on their way: the next hit goes to what lies under it. A
    // slot obstacle under it shares its queue, whose hits are all spoken for, so it is passed too.
    GameBlock* under = area.m_blocks[6][5];
    EXPECT_EQ(area.GetElementPriority(5, 5, top, bottom, false), GameElements::Box);
    EXPECT_EQ(area.GetElementPriority(6, 5, top, bottom, false), GameElements::Box);
    for (Position cell : {Position(5, 5), Position(6, 5)}) {
        // The two hits come from different actions, so neither can be taken for a repeat of the
        // other; together they use up both points of the box.
        Hit(cell, {0, 0}, HitType::Bomb);
        Hit(cell, {0, 1}, HitType::Bomb);
        EXPECT_EQ(Queue(cell).GetGridCommandCount(), 2) << cell.ToString();
    }
    EXPECT_EQ(area.GetElementPriority(6, 5, top, bottom, false), GameElements::Block);
    EXPECT_EQ(area.GetElementPriority(5, 5, top, bottom, false), GameElements::None);
    // With pending hits ignored the box still counts, because its two points have not been taken
    // yet.
    EXPECT_EQ(area.GetElementPriority(5, 5, top, bottom, true), GameElements::Box);
    // The box is spoken for and the merging piece is passed over, so nothing is left to strike in
    // this cell.
    under->curState(BlockState::Merging);
    EXPECT_EQ(area.GetElementPriority(6, 5, top, bottom, false), GameElements::None);

    // Off the board, a hole, a layer range outside the used layers.
    area.GridDatas[8][8].reset();
    EXPECT_EQ(area.GetElementPriority(8, 8, top, bottom, true), GameElements::None);
    EXPECT_EQ(area.GetElementPriority(-1, 0, top, bottom, true), GameElements::None);
    EXPECT_EQ(area.GetElementPriority(5, 5, GameLayer::Layer2, GameLayer::Layer1, true), GameElements::None);
}

// Cells that cannot be hit give back the shared unavailable command instead of null, so callers
// can go on chaining.
TEST_F(GameAreaEatTest, RefusedHits) {
    Obstacle({2, 2}, GameElements::Curtain, 1);
    area.GridDatas[4][4].reset();
    struct Case {
        const char* name;
        Position cell;
    };
    // Columns run from 0 to 8, so x = 9 is the first one past the right edge.
    const Case cases[] = {{"off the board", {9, 0}}, {"a hole", {4, 4}}, {"a curtain", {2, 2}}, {"nothing there", {6, 6}}};
    for (const Case& c : cases) {
        GridEatingCommand* command = area.CreateEatCommand(c.cell, {0, 0}, GameElements::None);
        EXPECT_EQ(command, GridEatingCommand::UnAvailableCommand()) << c.name;
        EXPECT_EQ(command->GetEatPos(), Position::UnAvailablePos) << c.name;
        // Configuring and starting the refused command must leave no trace, which the check after
        // the loop confirms for all cases together.
        command->SetHitBy(HitType::Bomb)->Start();
    }
    EXPECT_FALSE(area.HasEatCommand());
}

// A hit that leaves points on the piece ends by returning it to Normal and clearing hitBy.
TEST_F(GameAreaEatTest, APieceWithHitsLeftKeepsItsPlaceAndRests) {
    GameBlock* piece = Piece({3, 3}, GameElements::Block, 2);
    Hit({3, 3}, {3, 3}, HitType::Bomb);
    Settle();
    ASSERT_EQ(area.m_blocks[3][3], piece);
    EXPECT_EQ(piece->hp, 1);
    EXPECT_EQ(piece->curState(), BlockState::Normal);
    EXPECT_EQ(piece->hitBy, HitType::None);
}

TEST_F(GameAreaEatTest, ADestroyingPieceWithHitsLeftReturnsToRestAndTheBoardSettles) {
    GameBlock* piece = Piece({3, 3});
    Hit({3, 3}, {3, 3}, HitType::Bomb);
    Frame();
    ASSERT_EQ(piece->curState(), BlockState::Destorying);
    // The start of the hit took the only point and set the state to Destorying. With points again
    // at the end step, the piece must be logged as an error and brought back to rest rather than
    // freed.
    piece->hp = 2;  // something gave it hits back before its end step
    Settle();
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "block state error: hp > 0 but state is Destorying"));
    ASSERT_EQ(area.m_blocks[3][3], piece);
    EXPECT_EQ(piece->curState(), BlockState::Normal);
    EXPECT_EQ(piece->hitBy, HitType::None);
    EXPECT_FALSE(area.HasEatCommand());
    // It is a target again.
    EXPECT_EQ(area.GetElementPriority(3, 3, GameLayer::Layer10, GameLayer::Layer1, false), GameElements::Block);
}

// The bag keeps its place and its object and only changes its element. A preset content is used as
// it is; otherwise one weighted draw picks it.
TEST_F(GameAreaEatTest, ALuckyBagOpensIntoASpecialWithOneDraw) {
    struct Case {
        const char* name;
        GameElements hidden;
        int seed;
    };
    const Case cases[] = {{"random a", GameElements::None, 11},
                          {"random b", GameElements::None, 4242},
                          {"preset", GameElements::Rainbow, 11}};
    for (const Case& c : cases) {
        GameBlock* bag = Piece({4, 4}, GameElements::Fukubukuro, 1);
        bag->subElement = c.hidden;
        // Seeded after the bag is placed, so only draws made from here on count.
        area.m_gameRandom.SetSeed(c.seed);
        // A twin generator with the same seed predicts the draw without touching the area's own.
        GameRandom expected(0);
        expected.SetSeed(c.seed);
        static constexpr std::array<int, 5> kEqual{1, 1, 1, 1, 1};
        // The index runs from 0 to 4, so adding 2 gives element values 2 to 6. With a preset the
        // twin is not drawn from, and its seed stays at the starting value.
        const GameElements special =
            c.hidden != GameElements::None ? c.hidden : static_cast<GameElements>(expected.GetWeightRandomIndex(kEqual) + 2);
        Hit({4, 4}, {4, 4}, HitType::Match);
        Settle();
        ASSERT_EQ(area.m_blocks[4][4], bag) << c.name;
        EXPECT_EQ(bag->Element(), special) << c.name;
        EXPECT_GE(static_cast<int>(bag->Element()), static_cast<int>(GameElements::LineHorizontal)) << c.name;
        EXPECT_LE(static_cast<int>(bag->Element()), static_cast<int>(GameElements::FlyBomb)) << c.name;
        EXPECT_EQ(bag->subElement, GameElements::None) << c.name;
        EXPECT_EQ(bag->hp, 1) << c.name;
        EXPECT_EQ(bag->curState(), BlockState::Normal) << c.name;
        // Equal seeds show that nothing else consumed a random number: one draw for the random
        // cases, none for the preset one.
        EXPECT_EQ(area.m_gameRandom.GetSeed(), expected.GetSeed()) << c.name << ": exactly the draws expected";
        // The opened special is still on the board and has to go before the next case puts its bag
        // there.
        area.MakeBlockFree(4, 4);
    }
}

// One hit made with ClearGrid works its way down through the cell: the box loses both points, then
// the ice its one, with no further hit made by the test.
TEST_F(GameAreaEatTest, AClearCellHitRemovesOneElementPerCompletedHit) {
    const Position cell(5, 5);
    Obstacle(cell, GameElements::Ice, 1);
    Obstacle(cell, GameElements::Box, 2, TBlockColor::Color3);
    Hit(cell, cell, HitType::Match, 0.0f, true);
    // What the cell holds after each tick: its cell layer over its under layer (a blue box over ice).
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        Frame();
        seen.push_back(CellToken(area, Layer::Cell, cell.x, cell.y) + "/" + CellToken(area, Layer::Under, cell.x, cell.y));
    }
    // The box shows 1 after the first tick and 0 after the third, and is gone after the fourth.
    // The ice drops to 0 in the fifth and is gone after the sixth, so an element with no points
    // left is still visible for one tick.
    EXPECT_EQ(seen, (std::vector<std::string>{"B1b/I1", "B1b/I1", "B0b/I1", "./I1", "./I0", "./.", "./.", "./."}));
    EXPECT_FALSE(area.HasEatCommand());
}

// A piece does not shield the ice under it: each action takes one point from both. A repeated
// action adds nothing to either queue.
TEST_F(GameAreaEatTest, AHitOnAPieceOverIcePassesOneIceHitDownPerAction) {
    const Position cell(2, 7);
    Obstacle(cell, GameElements::Ice, 2);
    GameBlock* piece = Piece(cell, GameElements::Block, 3);
    Hit(cell, {0, 7}, HitType::LineBomb);
    Hit(cell, {0, 7}, HitType::LineBomb);  // the same action again
    EXPECT_EQ(Queue(cell).GetBlockCommandCount(), 1);
    EXPECT_EQ(Queue(cell).GetGridCommandCount(), 1);
    Hit(cell, {2, 0}, HitType::LineBomb);
    EXPECT_EQ(Queue(cell).GetBlockCommandCount(), 2);
    EXPECT_EQ(Queue(cell).GetGridCommandCount(), 2);
    Settle();
    // Two distinct actions count, so the piece goes from 3 to 1 and the ice from 2 to 0, which
    // empties its layer.
    EXPECT_EQ(piece->hp, 1);
    EXPECT_EQ(CellToken(area, Layer::Under, cell.x, cell.y), ".");
}

// The notice names the struck cell and the action's cell separately. A match passes on a full side
// hit, a bomb a weak one, and a hit that clears the cell none.
TEST_F(GameAreaEatTest, ChangedPiecesPassTheHitToTheirNeighbours) {
    struct Case {
        const char* name;
        HitType hit;
        bool clear;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"match", HitType::Match, false, {"side (3,3) by (3,4) Match"}},
        {"bomb is weak", HitType::Bomb, false, {"side (3,3) by (3,4) Bomb weak"}},
        {"clearing the cell", HitType::Bomb, true, {}},
    };
    for (const Case& c : cases) {
        Piece({3, 3});
        Hit({3, 3}, {3, 4}, c.hit, 0.0f, c.clear);
        // One tick is enough, since the neighbours are told when the hit starts and not when it
        // ends.
        Frame();
        EXPECT_EQ(board.calls, c.calls) << c.name;
        // The hit has to finish before the log is cleared, so that the piece is gone and no late
        // notice reaches the next case.
        Settle();
        board.calls.clear();
    }
}

// The bomb goes off at its own cell, while the collect event is sent for the cell of the action
// that struck it, and it comes second.
TEST_F(GameAreaEatTest, ADestroyedSpecialFiresAndTheEventSeesTheCredit) {
    Piece({6, 6}, GameElements::Bomb);
    Hit({6, 6}, {6, 7}, HitType::Match);
    Settle();
    EXPECT_EQ(board.calls, (std::vector<std::string>{"bomb (6,6)", "event (6,7)"}));
    EXPECT_EQ(area.m_blocks[6][6], nullptr);
}

// A hat reports a huge number of points, so a hit takes none away.
TEST_F(GameAreaEatTest, HatsNeverWearOutAndLeaveTheFlyBombTargetsWithoutAHatGoal) {
    Obstacle({1, 1}, GameElements::Hat, 1);
    Obstacle({7, 2}, GameElements::Hat, 1);
    EXPECT_EQ(area.GetGridElementHp(1, 1, GameElements::Hat, true), 99999);
    Hit({1, 1}, {1, 1}, HitType::Bomb);
    Settle();
    EXPECT_EQ(CellToken(area, Layer::Cell, 1, 1), "H1");
    // One hat was struck, yet both are reported: without a hat goal, every hat on this board stops
    // being a target for fly bombs.
    EXPECT_EQ(board.calls, (std::vector<std::string>{"unaim (1,1)", "unaim (7,2)"}));
}

TEST_F(GameAreaEatTest, AGlassBoxOffTheGoalListLosesItsLastPointAndLeaves) {
    Obstacle({3, 8}, GameElements::GlassBox, 1);
    // The list holds only an entry that is not this box, so the box's removal must leave the list
    // unchanged.
    area.GlassBoxes = {99};
    Hit({3, 8}, {3, 8}, HitType::Bomb);
    Frame();
    // The point goes at the start of the hit, but the box stays in its layer with 0 until the hit
    // ends.
    EXPECT_EQ(CellToken(area, Layer::Cell, 3, 8), "G0");
    Settle();
    EXPECT_EQ(CellToken(area, Layer::Cell, 3, 8), ".");
    EXPECT_EQ(area.GlassBoxes, (std::set<int>{99}));
}

TEST_F(GameAreaEatTest, HasEatCommandSeesEveryQueue) {
    EXPECT_FALSE(area.HasEatCommand());
    EXPECT_FALSE(area.HasEatCommand(2, 2));
    EXPECT_FALSE(area.IsProcessingGrid());
    // The far corner of the 9 x 11 board; a scan that stopped a row or column short would miss it.
    Obstacle({8, 10}, GameElements::Ice, 1);
    Hit({8, 10}, {8, 10}, HitType::Bomb);
    EXPECT_TRUE(area.HasEatCommand());
    EXPECT_TRUE(area.HasEatCommand(8, 10));
    EXPECT_FALSE(area.HasEatCommand(2, 2));
    Piece({2, 2});
    // This hit waits half a second before it starts, and a waiting hit counts as a command too.
    Hit({2, 2}, {2, 2}, HitType::Bomb, 0.5f);
    EXPECT_TRUE(area.HasEatCommand(2, 2));
    Settle();
    EXPECT_TRUE(area.Eating);  // the last tick closed a hit
    EXPECT_FALSE(area.HasEatCommand());
    // Eating describes what the last tick did, so it takes one tick with empty queues to turn it
    // off.
    Frame();
    EXPECT_FALSE(area.Eating);
}

// On a running logic: a piece's last point is credited to its goal when its hit starts.
TEST(GameAreaEatLogicTest, APieceIsCreditedWhenItsLastHitStarts) {
    testing::EditorLogCapture capture;
    testsupport::ResetClocks();
    // The layer range is static and shared by all areas. Setting the minimum to Max and the
    // maximum to None makes it empty, so nothing left by an earlier test is kept.
    GameArea::MinLayer = GameLayer::Max;
    GameArea::MaxLayer = GameLayer::None;
    {
        GameLogic logic;
        GameArea& area = *logic.gameArea;
        testing::InitWithDefaultLayers(area);
        stage::CollectItem goal;
        goal.target = GameElements::Block;
        goal.color = TBlockColor::Color4;
        goal.targetNum = 5;
        area.CollectTargets[0] = stage::CollectItem(goal);
        std::vector<GameBlock*> pieces;
        for (int x = 0; x < 2; ++x) {
            // Just the two cells in use are defined; hp is x + 1, so the left piece has 1 point
            // and the right one 2.
            area.GridDatas[x][0] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
            // The second piece has a point to spare.
            GameBlock* piece = testing::PlacePiece(area, {x, 0}, GameElements::Block, x + 1, TBlockColor::Color4);
            pieces.push_back(piece);
            area.CreateEatCommand({x, 0}, {x, 0}, GameElements::None)->SetHitBy(HitType::Bomb)->Start();
        }
        Timer::AdvanceClocks(0.02f);
        // Both hits start in this tick. The left piece loses its last point and is credited at
        // once; the right one goes from 2 to 1 and is not.
        logic.Update();
        EXPECT_EQ(area.CollectTargets[0]->currentNum, 1);
        EXPECT_EQ(pieces[1]->hp, 1);
        for (int i = 0; i < 50 && area.HasEatCommand(); ++i) {
            Timer::AdvanceClocks(0.02f);
            logic.Update();
        }
        // Still 1 after both hits have ended, so the end of a hit does not credit the piece a
        // second time.
        EXPECT_EQ(area.CollectTargets[0]->currentNum, 1);
        EXPECT_EQ(area.m_blocks[0][0], nullptr);
        EXPECT_EQ(area.m_blocks[1][0], pieces[1]);
        // The queues are emptied first, so no command still refers to a piece when the pieces are
        // freed. The left cell is already empty by then.
        area.Init();
        for (int x = 0; x < 2; ++x) area.MakeBlockFree(x, 0);
    }
    testsupport::ResetClocks();
    GameArea::MinLayer = GameLayer::Max;
    GameArea::MaxLayer = GameLayer::None;
}

// On a running logic: a susliks loses one point per hit; its last hit credits its goal at the start
// and sends it away on the "Susliks_Hide" flight; the slot is emptied when that hit ends.
TEST(GameAreaEatLogicTest, ASusliksHidesAndCreditsItsGoalAtItsLastHit) {
    testing::EditorLogCapture capture;
    testsupport::ResetClocks();
    // Gives the flight a known length, so the test can tell how many frames it needs to finish.
    AgileManager::SetPresetDuration("Susliks_Hide", 0.5f);
    GameArea::MinLayer = GameLayer::Max;
    GameArea::MaxLayer = GameLayer::None;
    {
        GameLogic logic;
        GameArea& area = *logic.gameArea;
        testing::InitWithDefaultLayers(area);
        area.GridDatas[4][4] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
        stage::CollectItem goal;
        goal.target = GameElements::Susliks;
        goal.targetNum = 3;
        area.CollectTargets[0] = stage::CollectItem(goal);
        area.SetLayer(4, 4, GameElements::Susliks, 2, TBlockColor::None);
        const int layer = area.GetElementLayerIndex(GameElements::Susliks);
        // Returns a copy of the slot, so it has to be called again after each tick to see the new
        // state.
        auto slot = [&] { return area.GridDatas[4][4]->Grids[static_cast<std::size_t>(layer)]; };
        // The clocks move first, then the flights, then the logic; a flight started by the logic
        // therefore gets its first update in the next frame.
        auto frame = [&] {
            Timer::AdvanceClocks(0.02f);
            Timer::Update();
            AgileManager::Update();
            logic.Update();
        };
        std::vector<std::string> seen;  // hp / goal count / flights playing, after each hit
        // Two points and two different actions: the first hit leaves 1 point with no credit and no
        // flight, the second takes the last point.
        for (Position action : {Position(0, 0), Position(1, 1)}) {
            area.CreateEatCommand({4, 4}, action, GameElements::None)->SetHitBy(HitType::Bomb)->Start();
            frame();
            seen.push_back(std::to_string(slot().hp) + "/" + std::to_string(area.CollectTargets[0]->currentNum) + "/" +
                           std::to_string(AgileManager::PlayingCount()));
            // Lets each hit end before the next is made, so the second one does not queue behind
            // the first.
            for (int i = 0; i < 50 && area.HasEatCommand(); ++i) frame();
        }
        // At the last hit two flights play: the hide flight and the goal's own flight to the top bar.
        EXPECT_EQ(seen, (std::vector<std::string>{"1/0/0", "0/1/2"}));
        EXPECT_EQ(slot().element, GameElements::None);
        // 40 frames of 0.02 s make 0.8 s, longer than the 0.5 s set for the hide flight, so the
        // flights are over by then.
        for (int i = 0; i < 40; ++i) frame();
        EXPECT_EQ(AgileManager::PlayingCount(), 0);
        area.Init();
    }
    // Runs after the logic has left its scope, so the board is torn down while the clocks and
    // layer range it used are still in place.
    testsupport::ResetClocks();
    GameArea::MinLayer = GameLayer::Max;
    GameArea::MaxLayer = GameLayer::None;
}

}  // namespace
}  // namespace tovanest
