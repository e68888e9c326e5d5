/*
 * Follows a hit from its making to its end: a command is taken from the pool, aimed and configured
 * by chained setters, and Start then either queues it at its cell or sends it back to the pool. On
 * the way the hit gets its times, may change the piece's state, may pass a hit to what lies under
 * the piece and may be swapped for another one. A queued hit does nothing until the clock passes
 * its start, and is complete once the clock passes its end. Area, Board, the clock and the cell
 * queues are static, so the fixture resets them after each test.
 */
#include "board/hits/GridEatingCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameRule.h"
#include "board/MatchConfig.h"
#include "board/hits/GameUitil.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/HitCommandBoard.h"
#include "framework/util/Timer.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "tests/board/BoardTestSupport.h"

namespace tovanest {
namespace {

// Board services that record what the hits ask of them; follow-up commands are made as the board
// makes them (a pool command on the obstacle with its hits left).
class RecordingBoard : public HitCommandBoard {
public:
    std::vector<std::string> calls;
    bool closed = false;
    bool spawnerKeyed = true;
    bool hasRecord = false;
    bool recordRefuses = false;

    bool HasRecord(GameElements, const Position&) override { return hasRecord; }
    // A refusal needs a record first: with hasRecord false the answer is false even when
    // recordRefuses is set, which the neon box without record relies on.
    bool RecordRefuses(const GridEatingCommand&) override { return hasRecord && recordRefuses; }

    GridEatingCommand* CreateEatCommand(const Position& eat, const Position& action, GameElements element) override {
        calls.push_back("create " + ToString(element));
        auto* command = GridCommandContainer::GetItem()->SetEatingItem(eat, action, element);
        command->SetHp(GetGridElementHp(eat, element));
        return command;
    }
    bool IsKindClosed(GameElements) override { return closed; }
    bool SetSpawnerHpToOne(GameElements, const Position& cell) override {
        calls.push_back("hp1 " + cell.ToString());
        return spawnerKeyed;
    }
    void ListenActionPos(const Position& cell, GameElements element, TBlockColor) override {
        calls.push_back("listen " + cell.ToString() + " " + ToString(element));
    }
    void BombSquare(const Position& cell, const Position& action, int, int, float, float) override {
        calls.push_back("bomb " + cell.ToString() + " by " + action.ToString());
    }
    void EatLineHorizontal(const Position& cell, const Position&, float) override {
        calls.push_back("lineH " + cell.ToString());
    }
};

class GridEatingCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::InitFullBoard(area);
        GridEatingCommand::Area = &area;
        GridEatingCommand::Board = &board;
        // The two clocks serve different checks: start times are counted from the area's CurTime,
        // while DetectTrigger and IsComplete follow the Timer. Both begin at 1.0, so a hit without
        // delay starts at 1.0.
        area.CurTime = 1.0f;
        Timer::s_currentGameTime = 1.0f;
    }
    void TearDown() override {
        area.Init();  // empties every queue into the pool
        GridEatingCommand::Area = nullptr;
        GridEatingCommand::Board = nullptr;
        BoardGeometry::ResetUsedRect();
        Timer::s_currentGameTime = 0.0f;
    }

    GameBlock* Piece(GameElements element, int hp = 1) {
        pieces.push_back(std::make_unique<GameBlock>());
        GameBlock* piece = pieces.back().get();
        // Each piece gets its own id, the first 101 and the second 102, because a hit saves the id
        // and is dropped once the piece's id differs. The vector holds unique_ptrs, so earlier
        // piece pointers stay valid when it grows.
        piece->id = 100 + static_cast<int>(pieces.size());
        piece->SetElement(element, false);
        piece->hp = hp;
        return piece;
    }
    static GridEatingCommand* PieceHit(Position cell, GameBlock* piece, HitType hit = HitType::Match) {
        return GridCommandContainer::GetItem()->SetEatingItem(cell, cell, piece)->SetHp(piece->hp)->SetHitBy(hit);
    }
    // Reads the hits left from the board when called, so the cell's layer has to be set
    // beforehand; the caller still adds the hit type and calls Start.
    GridEatingCommand* ObstacleHit(Position cell, GameElements element, Position action) {
        return GridCommandContainer::GetItem()
            ->SetEatingItem(cell, action, element)
            ->SetHp(board.GetGridElementHp(cell, element));
    }
    // The queues live in a static array indexed by x and then y, so they outlast the fixture's
    // area and keep their commands until TearDown.
    static GridCommandContainer& Queue(Position cell) { return GameArea::m_gridCommand[cell.x][cell.y]; }

    testing::EditorLogCapture m_capture;
    GameArea area;
    RecordingBoard board;
    std::vector<std::unique_ptr<GameBlock>> pieces;
};

TEST_F(GridEatingCommandTest, StartAndEndTimesFollowDelaysAndDurations) {
    const float eat = MatchConfig::Instance().EatTime;
    struct Case {
        const char* name;
        HitType hit;
        float startDelay;
        int startDelayCalls;
        float endDelay;
        float start, end;
    };
    // The end is start plus eating time plus end delay. For the second row that is 1.0 + 0.2 =
    // 1.2, then 1.2 + eat + 0.1 = 1.3 + eat; three start delays of 0.1 give 1.3. Fly bomb, merge
    // and basket hits leave out the eating time, and delays still count, as in 1.0 + 0.1 + 0.2 =
    // 1.3 for the fly bomb.
    const Case cases[] = {
        {"plain match", HitType::Match, 0.0f, 1, 0.0f, 1.0f, 1.0f + eat},
        {"delays", HitType::Bomb, 0.2f, 1, 0.1f, 1.2f, 1.3f + eat},
        {"start delays add up", HitType::LineBomb, 0.1f, 3, 0.0f, 1.3f, 1.3f + eat},
        {"fly bomb takes no time", HitType::FlyBomb, 0.1f, 1, 0.2f, 1.1f, 1.3f},
        {"merge takes no time", HitType::MergeBomb, 0.0f, 1, 0.05f, 1.0f, 1.05f},
        {"basket takes no time", HitType::Basket, 0.0f, 1, 0.0f, 1.0f, 1.0f},
    };
    int column = 0;
    for (const auto& c : cases) {
        const Position cell(column++, 0);
        GridEatingCommand* command = PieceHit(cell, Piece(GameElements::Block), c.hit);
        for (int i = 0; i < c.startDelayCalls; ++i) command->StartDelay(c.startDelay);
        // Earlier cases leave the Timer past 1.0 and it is not wound back, yet the starts are
        // still counted from 1.0, because the area's CurTime has not moved.
        command->EndDelay(c.endDelay)->Start();
        ASSERT_EQ(command->Index, 0) << c.name;
        EXPECT_FLOAT_EQ(command->EatStartTime(), c.start) << c.name;
        // EatDuration returns the moment the hit ends, not a length of time; AnimDruation is the
        // length.
        EXPECT_FLOAT_EQ(command->EatDuration(), c.end) << c.name;

        // Both moments are strict: a hit does nothing at its own time, only once the clock has passed it.
        Timer::s_currentGameTime = c.start;
        EXPECT_FALSE(command->DetectTrigger()) << c.name;
        Timer::s_currentGameTime = c.start + 0.001f;
        EXPECT_TRUE(command->DetectTrigger()) << c.name;
        EXPECT_FALSE(command->DetectTrigger()) << c.name << ": the start runs once";
        Timer::s_currentGameTime = c.end;
        EXPECT_FALSE(command->IsComplete()) << c.name;
        Timer::s_currentGameTime = c.end + 0.001f;
        EXPECT_TRUE(command->IsComplete()) << c.name;
    }
}

// A start time of 0.0 is a real start time here and must not be taken for a hit that was not
// submitted: the first DetectTrigger is false because Start has not run, the second because the
// clock has not yet passed 0.0.
TEST_F(GridEatingCommandTest, AHitMadeAtGameTimeZeroWithoutDelayStillStarts) {
    area.CurTime = 0.0f;
    Timer::s_currentGameTime = 0.0f;
    const Position cell(4, 4);
    GridEatingCommand* command = PieceHit(cell, Piece(GameElements::Block));
    EXPECT_FALSE(command->DetectTrigger()) << "not submitted yet";
    command->Start();
    EXPECT_FLOAT_EQ(command->EatStartTime(), 0.0f);
    EXPECT_FALSE(command->DetectTrigger());
    Timer::s_currentGameTime = 0.016f;  // the next frame
    EXPECT_TRUE(command->DetectTrigger());
    Timer::s_currentGameTime = 1.0f;
    EXPECT_TRUE(command->IsComplete());
    Queue(cell).CloseBlockCommand(command);
    EXPECT_EQ(Queue(cell).GetValidBlockCommand(), nullptr) << "the queue moves on";
}

TEST_F(GridEatingCommandTest, ObstacleHitsAreAcceptedOrRefusedByTheirKindsRule) {
    struct Case {
        const char* name;
        GameElements element;
        TBlockColor slotColor;
        int hp;
        HitType hit;
        TBlockColor hitColor;
        bool clearGrid;
        bool queued;
    };
    // A Color3 box turns away a Color2 match that an uncoloured box accepts. Statue and hard
    // machine refuse the match outright, and hard ice refuses it with 2 hits left but takes it
    // with 1. A bomb or line hit, or the clear-cell flag, gets past the rule in the rows that use
    // it.
    const Case cases[] = {
        {"box of another colour", GameElements::Box, TBlockColor::Color3, 1, HitType::Match, TBlockColor::Color2, false, false},
        {"uncoloured box", GameElements::Box, TBlockColor::None, 1, HitType::Match, TBlockColor::Color2, false, true},
        {"box of the match colour", GameElements::Box, TBlockColor::Color3, 1, HitType::Match, TBlockColor::Color3, false, true},
        {"coloured box, bomb", GameElements::Box, TBlockColor::Color3, 1, HitType::Bomb, TBlockColor::Color2, false, true},
        {"coloured box, clear cell", GameElements::Box, TBlockColor::Color3, 1, HitType::Match, TBlockColor::Color2, true, true},
        {"statue, match", GameElements::Statue, TBlockColor::None, 3, HitType::Match, TBlockColor::Color1, false, false},
        {"statue, bomb", GameElements::Statue, TBlockColor::None, 3, HitType::Bomb, TBlockColor::None, false, true},
        {"statue, clear cell", GameElements::Statue, TBlockColor::None, 3, HitType::Match, TBlockColor::None, true, true},
        {"hard machine, match", GameElements::HardMachine, TBlockColor::None, 5, HitType::Match, TBlockColor::Color1, false, false},
        {"hard machine, line", GameElements::HardMachine, TBlockColor::None, 5, HitType::LineBomb, TBlockColor::None, false, true},
        {"hard machine, clear cell", GameElements::HardMachine, TBlockColor::None, 5, HitType::Match, TBlockColor::None, true, true},
        {"hard ice with 2 left", GameElements::HardIce, TBlockColor::None, 2, HitType::Match, TBlockColor::Color1, false, false},
        {"hard ice with 1 left", GameElements::HardIce, TBlockColor::None, 1, HitType::Match, TBlockColor::Color1, false, true},
        {"ice", GameElements::Ice, TBlockColor::None, 1, HitType::Match, TBlockColor::Color1, false, true},
    };
    int column = 0;
    for (const auto& c : cases) {
        const Position cell(column % GameArea::Width, 2 + column / GameArea::Width);
        ++column;
        area.SetLayer(cell.x, cell.y, c.element, c.hp, c.slotColor);
        // Measured before ObstacleHit takes a command out. A queued hit leaves the pool one
        // shorter; a refused one is back by the time Start returns, so the size is unchanged.
        const std::size_t pool = GridCommandContainer::m_cmdPool.size();
        ObstacleHit(cell, c.element, Position(8, 10))->SetHitBy(c.hit)->SetHitByColor(c.hitColor)->ClearGrid(c.clearGrid)->Start();
        EXPECT_EQ(Queue(cell).GetGridCommandCount(), c.queued ? 1 : 0) << c.name;
        EXPECT_EQ(GridCommandContainer::m_cmdPool.size(), pool - (c.queued ? 1 : 0)) << c.name << ": refused hits go back";
    }
}

TEST_F(GridEatingCommandTest, RecordBoundObstaclesAskTheirRecordUnlessTheHitIsStrongEnough) {
    struct Case {
        const char* name;
        GameElements element;
        bool hasRecord, recordRefuses;
        HitType hit;
        bool clearGrid;
        bool queued;
    };
    // The rows set a refusing record against hits that might override it. The juice box holds out
    // even against a bomb with the clear flag, the colour machine gives way to a line, the neon
    // box to a clear-cell hit, and the bowling box to a fly bomb but not to a clear-cell hit.
    // Without a record nothing refuses, so the neon box takes the hit although recordRefuses is
    // set.
    const Case cases[] = {
        {"juice box, shut door, bomb", GameElements::JuiceBox, true, true, HitType::Bomb, true, false},
        {"juice box, open door", GameElements::JuiceBox, true, false, HitType::Match, false, true},
        {"colour machine, wrong colour", GameElements::ColorMachine, true, true, HitType::Match, false, false},
        {"colour machine, wrong colour, line", GameElements::ColorMachine, true, true, HitType::LineBomb, false, true},
        {"neon box without record", GameElements::NeonBox, false, true, HitType::Match, false, true},
        {"neon box, other colour", GameElements::NeonBox, true, true, HitType::Match, false, false},
        {"neon box, other colour, clear cell", GameElements::NeonBox, true, true, HitType::Match, true, true},
        {"bowling box, shut, clear cell", GameElements::BowlingBox, true, true, HitType::Match, true, false},
        {"bowling box, shut, fly bomb", GameElements::BowlingBox, true, true, HitType::FlyBomb, false, true},
    };
    int column = 0;
    for (const auto& c : cases) {
        const Position cell(column++, 7);
        board.hasRecord = c.hasRecord;
        board.recordRefuses = c.recordRefuses;
        area.SetLayer(cell.x, cell.y, c.element, 1, TBlockColor::None);
        ObstacleHit(cell, c.element, Position(8, 10))->SetHitBy(c.hit)->ClearGrid(c.clearGrid)->Start();
        EXPECT_EQ(Queue(cell).GetGridCommandCount(), c.queued ? 1 : 0) << c.name;
    }
}

TEST_F(GridEatingCommandTest, ObstacleHitsAreTimedByTheirKindNotTheirHitsLeft) {
    struct Case {
        const char* name;
        GameElements element;
        int slotHp;
        HitType hit;
        float duration;
    };
    // The ice box with 4 left gets 0.45, the time GetEatDuration gives for hp 1, so the hits left
    // in the slot do not change the animation. The explode box gets 0.01 and not the 0.7 listed
    // for hp 1, since it has no record here. A fly bomb brings the time down to zero.
    const Case cases[] = {
        {"ice box with 4 left", GameElements::IceBox, 4, HitType::Match, 0.45f},
        {"ice box, fly bomb", GameElements::IceBox, 4, HitType::FlyBomb, 0.0f},
        {"hard machine without record", GameElements::HardMachine, 5, HitType::Bomb, 0.01f},
        {"explode box without record", GameElements::ExplodeBox, 1, HitType::Match, 0.01f},
    };
    int column = 0;
    for (const auto& c : cases) {
        const Position cell(column++, 1);
        area.SetLayer(cell.x, cell.y, c.element, c.slotHp, TBlockColor::None);
        GridEatingCommand* command = ObstacleHit(cell, c.element, Position(8, 10));
        command->SetHitBy(c.hit)->Start();
        ASSERT_EQ(Queue(cell).GetGridCommandCount(), 1) << c.name;
        EXPECT_FLOAT_EQ(command->AnimDruation(), c.duration) << c.name;
        EXPECT_FLOAT_EQ(command->EatDuration(), 1.0f + c.duration) << c.name;
    }
}

TEST_F(GridEatingCommandTest, PieceHitsAreFilteredAndSetThePiecesState) {
    struct Case {
        const char* name;
        GameElements element;
        int hp;
        HitType hit;
        GameElements gen;
        BlockState before;
        bool queued;
        BlockState after;
    };
    // With a merge hit the gen value decides the state: Bomb makes the piece GenerateBomb, None
    // makes it Merging. A piece that is Moving is queued but its state is not overwritten. Crystal
    // and bow-tie box refuse a match while 2 hits are left, and a refused piece stays Normal.
    const Case cases[] = {
        {"plain piece", GameElements::Block, 1, HitType::Match, GameElements::None, BlockState::Normal, true, BlockState::Eating},
        {"falling piece keeps its state", GameElements::Block, 1, HitType::Match, GameElements::None, BlockState::Moving, true, BlockState::Moving},
        {"centre of a special match", GameElements::Block, 1, HitType::MergeBomb, GameElements::Bomb, BlockState::Normal, true, BlockState::GenerateBomb},
        {"merged into the special", GameElements::Block, 1, HitType::MergeBomb, GameElements::None, BlockState::Normal, true, BlockState::Merging},
        {"basket change", GameElements::Block, 1, HitType::Basket, GameElements::None, BlockState::Normal, true, BlockState::ChangingElement},
        {"crystal with 2 left, match", GameElements::Crystal, 2, HitType::Match, GameElements::None, BlockState::Normal, false, BlockState::Normal},
        {"crystal with 2 left, bomb", GameElements::Crystal, 2, HitType::Bomb, GameElements::None, BlockState::Normal, true, BlockState::Eating},
        {"crystal with 1 left", GameElements::Crystal, 1, HitType::Match, GameElements::None, BlockState::Normal, true, BlockState::Eating},
        {"bow-tie box with 2 left", GameElements::BowTieBox, 2, HitType::Match, GameElements::None, BlockState::Normal, false, BlockState::Normal},
        {"bow-tie box with 1 left", GameElements::BowTieBox, 1, HitType::Match, GameElements::None, BlockState::Normal, true, BlockState::Eating},
    };
    int column = 0;
    for (const auto& c : cases) {
        const Position cell(column % GameArea::Width, 5 + column / GameArea::Width);
        ++column;
        GameBlock* piece = Piece(c.element, c.hp);
        piece->curState(c.before);
        PieceHit(cell, piece, c.hit)->SetGen(c.gen)->Start();
        EXPECT_EQ(Queue(cell).GetBlockCommandCount(), c.queued ? 1 : 0) << c.name;
        EXPECT_EQ(piece->curState(), c.after) << c.name;
        EXPECT_EQ(piece->hitBy, c.hit) << c.name << ": the piece learns the hit type at once";
    }
}

TEST_F(GridEatingCommandTest, APieceOverIceQueuesOneIceHitPerAction) {
    const Position cell(3, 3);
    area.SetLayer(cell.x, cell.y, GameElements::Ice, 1, TBlockColor::None);
    GameBlock* piece = Piece(GameElements::Block);
    PieceHit(cell, piece)->StartDelay(0.2f)->Start();
    ASSERT_EQ(Queue(cell).GetGridCommandCount(), 1);
    GridEatingCommand* ice = Queue(cell).m_gridCmds[0];
    EXPECT_EQ(ice->GetElement(), GameElements::Ice);
    EXPECT_EQ(ice->GetActionPos(), cell);
    EXPECT_FLOAT_EQ(ice->EatStartTime(), 1.2f) << "the pass-down shares the piece's timing";

    PieceHit(cell, piece)->Start();  // the same action again
    // The piece queue accepts the repeat, but the ice already has a queued hit with action (3,3),
    // so no second one is passed down.
    EXPECT_EQ(Queue(cell).GetBlockCommandCount(), 2);
    EXPECT_EQ(Queue(cell).GetGridCommandCount(), 1);

    GridEatingCommand* other = GridCommandContainer::GetItem()->SetEatingItem(cell, Position(3, 4), piece);
    other->SetHitBy(HitType::Match)->Start();
    EXPECT_EQ(Queue(cell).GetGridCommandCount(), 2) << "another action gives the ice another hit";

    const Position eggCell(6, 3);
    area.SetLayer(eggCell.x, eggCell.y, GameElements::Ice, 1, TBlockColor::None);
    PieceHit(eggCell, Piece(GameElements::Egg))->Start();
    EXPECT_EQ(Queue(eggCell).GetGridCommandCount(), 0) << "an egg passes nothing down";
}

TEST_F(GridEatingCommandTest, HitsOnOneBandTapeWaitBehindEachOther) {
    const Position cell(1, 8);
    area.SetLayer(cell.x, cell.y, GameElements::BandTape, 3, TBlockColor::None);
    std::vector<GridEatingCommand*> hits;
    for (int i = 0; i < 3; ++i) {
        // Each hit has its own action cell, so the later ones are not repeats of one action. They
        // wait for those before them, at 0.475 seconds apiece: 1.0, then 1.475, then 1.0 + 2 *
        // 0.475 = 1.95.
        hits.push_back(ObstacleHit(cell, GameElements::BandTape, Position(i, 0)));
        hits.back()->SetHitBy(HitType::Match)->Start();
    }
    ASSERT_EQ(Queue(cell).GetGridCommandCount(), 3);
    EXPECT_FLOAT_EQ(hits[0]->EatStartTime(), 1.0f);
    EXPECT_FLOAT_EQ(hits[1]->EatStartTime(), 1.475f);
    EXPECT_FLOAT_EQ(hits[2]->EatStartTime(), 1.95f);
}

TEST_F(GridEatingCommandTest, ClearCellHitsOnSpawnersBecomeOrdinaryHitsWhileOpen) {
    const Position cell(2, 9);
    area.SetLayer(cell.x, cell.y, GameElements::Crucible, 3, TBlockColor::None);
    int started = 0;
    // The delay and the callback are set on a hit that never reaches the queue itself, so they
    // have to be carried over to the replacement.
    ObstacleHit(cell, GameElements::Crucible, Position(0, 0))
        ->SetHitBy(HitType::Match)
        ->ClearGrid(true)
        ->StartDelay(0.3f)
        ->OnCompleteStart([&](GridEatingCommand*) { ++started; })
        ->Start();
    EXPECT_EQ(board.calls, (std::vector<std::string>{"hp1 (2,9)", "create Crucible"}));
    ASSERT_EQ(Queue(cell).GetGridCommandCount(), 1);
    GridEatingCommand* replacement = Queue(cell).m_gridCmds[0];
    EXPECT_FALSE(replacement->clearGrid());
    EXPECT_FLOAT_EQ(replacement->EatStartTime(), 1.3f);
    replacement->CompleteStart();
    EXPECT_EQ(started, 1);

    board.closed = true;
    const std::size_t pool = GridCommandContainer::m_cmdPool.size();
    // A new action cell rules out a repeat as the reason for the refusal. The count of 1 is the
    // replacement from before, and the unchanged pool shows the refused command was returned.
    ObstacleHit(cell, GameElements::Crucible, Position(1, 0))->ClearGrid(true)->Start();
    EXPECT_EQ(Queue(cell).GetGridCommandCount(), 1);
    EXPECT_EQ(GridCommandContainer::m_cmdPool.size(), pool);
}

TEST_F(GridEatingCommandTest, WithoutBoardServicesFollowUpsAndHitsLeftComeFromTheBoardItself) {
    GridEatingCommand::Board = nullptr;  // the neutral services
    const Position hat(4, 6);
    area.SetLayer(hat.x, hat.y, GameElements::Hat, 1, TBlockColor::None);
    GridCommandContainer::GetItem()
        ->SetEatingItem(hat, Position(0, 0), GameElements::Hat)
        ->SetHitBy(HitType::Match)
        ->ClearGrid(true)
        ->Start();
    ASSERT_EQ(Queue(hat).GetGridCommandCount(), 1) << "the clear-cell hit on a hat became an ordinary one";
    const GridEatingCommand* replacement = Queue(hat).GetValidGridCommand();
    EXPECT_FALSE(replacement->clearGrid());
    EXPECT_EQ(replacement->GetElement(), GameElements::Hat);
    // The hat's hits left are not the 1 given to SetLayer: the neutral services report 99999 for
    // it.
    EXPECT_EQ(replacement->GetHp(), 99999);

    // A piece over a hard machine lying under the pieces passes its hit down, queued at the piece's
    // cell, with the machine's hits left.
    area.ElementLayerIndex[static_cast<std::size_t>(GameElements::HardMachine)] = 3;
    area.HardMachines.hardMachines.push_back(stage::HardMachine{});
    area.HardMachines.hardMachines.back().point = Position(0, 0);
    area.HardMachines.hardMachines.back().hp = 4;
    area.HardMachines.InitData(area);
    GameBlock* piece = Piece(GameElements::Block);
    area.m_blocks[1][1] = piece;
    // A bomb is used because a hard machine refuses a match. The machine's point is (0,0) and the
    // piece is at (1,1), so the queue to look at is the piece's, while the 4 comes from the
    // machine.
    PieceHit(Position(1, 1), piece, HitType::Bomb)->Start();
    ASSERT_EQ(Queue(Position(1, 1)).GetGridCommandCount(), 1);
    EXPECT_EQ(Queue(Position(1, 1)).GetValidGridCommand()->GetHp(), 4);
}

TEST_F(GridEatingCommandTest, TheLastHitOfAnElementIsCountedForTheCollectionEvent) {
    const Position cell(5, 5);
    GameBlock* piece = Piece(GameElements::Block, 2);
    PieceHit(cell, piece)->Start();
    EXPECT_TRUE(board.calls.empty()) << "two hits left, none queued";
    // The piece has 2 hits left. The first queued hit does not use them up; the second does, and
    // the cell reported is that hit's action cell (5,6), not the piece's cell (5,5).
    GridCommandContainer::GetItem()->SetEatingItem(cell, Position(5, 6), piece)->SetHitBy(HitType::Match)->Start();
    EXPECT_EQ(board.calls, (std::vector<std::string>{"listen (5,6) Block"}));
}

TEST_F(GridEatingCommandTest, ADestroyedSpecialFiresItsEffect) {
    const Position cell(4, 6);
    area.SetLayer(cell.x, cell.y, GameElements::Ice, 1, TBlockColor::None);
    struct Case {
        const char* name;
        GameElements special;
        HitType hit;
        std::string effect;
        int underHits;
    };
    // A rainbow hit keeps the command's action (0,0) for the bomb and passes nothing to the ice.
    // With a match the bomb takes its own cell as the action, and the ice under it gets one hit.
    // The plain piece has no effect to fire, so nothing is recorded or queued.
    const Case cases[] = {
        {"bomb hit by a rainbow", GameElements::Bomb, HitType::Rainbow, "bomb (4,6) by (0,0)", 0},
        {"bomb hit by a match", GameElements::Bomb, HitType::Match, "bomb (4,6) by (4,6)", 1},
        {"line", GameElements::LineHorizontal, HitType::Match, "lineH (4,6)", 1},
        {"plain piece", GameElements::Block, HitType::Match, "", 0},
    };
    for (const auto& c : cases) {
        board.calls.clear();
        GridEatingCommand* command = GridCommandContainer::GetItem()->SetEatingItem(cell, Position(0, 0), Piece(c.special));
        command->SetHitBy(c.hit);
        // Called directly, without Start, so the piece hit itself is never queued and has to be
        // released by hand below. The grid count then shows just what the effect passed down.
        command->ProcessBomb();
        EXPECT_EQ(board.calls.empty() ? std::string() : board.calls.front(), c.effect) << c.name;
        EXPECT_EQ(Queue(cell).GetGridCommandCount(), c.underHits) << c.name;
        command->Release();
        // Drops the ice hit so the next case counts from zero.
        Queue(cell).Clear();
    }
}

TEST_F(GridEatingCommandTest, TheRefusalCommandNeverEntersThePool) {
    const std::size_t pool = GridCommandContainer::m_cmdPool.size();
    // This command is marked by the unavailable position. Start and Release have to leave it
    // alone, or it would enter the pool and be handed out as an ordinary hit.
    GridEatingCommand* refusal = GridEatingCommand::UnAvailableCommand();
    EXPECT_EQ(refusal->GetEatPos(), Position::UnAvailablePos);
    refusal->Start();
    refusal->Release();
    EXPECT_EQ(GridCommandContainer::m_cmdPool.size(), pool);
    EXPECT_EQ(refusal->Index, -1);

    // This one does come from the pool, so with no usable cell Start has to give it back, which
    // brings the size to where it was.
    GridEatingCommand* unaimed = GridCommandContainer::GetItem()->SetEatingItem(Position::UnAvailablePos, Position(0, 0), GameElements::Box);
    unaimed->Start();
    EXPECT_EQ(GridCommandContainer::m_cmdPool.size(), pool);
}

TEST(GameUitilTest, EatDurationsByElementAndHitsLeft) {
    const float eat = MatchConfig::Instance().EatTime;
    struct Case {
        GameElements element;
        int hp;
        float seconds;
    };
    // Some kinds have their own time only at certain hits left: the ice box takes 0.45 at 1, 0.767
    // at 2 and 0.667 at 5, then falls back to the configured EatTime at 6. Palette has 0.6 at 1
    // and EatTime at 2, while the explode box goes from 0.7 at 1 to 0.01 at 2.
    const Case cases[] = {
        {GameElements::Rainbow, 1, 0.5f},      {GameElements::Ice, 3, 0.01f},        {GameElements::HardMachine, 5, 0.01f},
        {GameElements::IceBox, 1, 0.45f},      {GameElements::IceBox, 2, 0.767f},    {GameElements::IceBox, 5, 0.667f},
        {GameElements::IceBox, 6, eat},        {GameElements::Palette, 1, 0.6f},     {GameElements::Palette, 2, eat},
        {GameElements::Crucible, 1, 0.5f},     {GameElements::BlueBasket, 3, 0.64f}, {GameElements::BandTape, 4, 0.475f},
        {GameElements::UnderCreamCan, 2, eat}, {GameElements::UnderCreamCan, 1, 0.33f},
        {GameElements::ExplodeBox, 1, 0.7f},   {GameElements::ExplodeBox, 2, 0.01f}, {GameElements::HardPipe, 1, 0.25f},
        {GameElements::HardPipe, 3, 0.475f},   {GameElements::Block, 1, eat},        {GameElements::Box, 4, eat},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(GameUitil::GetEatDuration(c.element, c.hp), c.seconds) << ToString(c.element) << " hp " << c.hp;
    }
}

}  // namespace
}  // namespace tovanest
