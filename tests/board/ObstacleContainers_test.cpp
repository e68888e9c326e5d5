/*
 * Checks how the obstacles of a loaded level become a board's own, and how hits on them are then
 * counted. CopyFromLevel replaces the board's containers with copies, writes the cells that larger
 * obstacles cover and resets static spawner counters, so play changes the board while the level
 * stays ready for another set-up. The record queries reach the board through the static
 * GridEatingCommand::Area, which has to be set before they can answer. The second fixture runs a
 * whole GameLogic and advances the clock tick by tick, to follow queued hits through to the
 * launched fly bombs and their target snapshot.
 */
#include "board/ObstacleContainers.h"

#include <gtest/gtest.h>
#include <vector>
#include <set>

#include "board/FlyBomb.h"
#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "board/TDirection.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/util/Timer.h"
#include "board/stage/ObstacleHitServices.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/board/HitPicture.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/ClockReset.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using testing::Cells;
using testing::Layer;
using testing::Picture;

// A fully defined board with one hard machine (hp 3) anchored at (2, 3) in the loaded level.
class ObstacleContainersTest : public ::testing::Test {
protected:
    // Fills the level but does not copy it, so a test can add further obstacles before calling
    // CopyFromLevel. The anchor (2, 3) is the corner with the lowest x and y of a 2 x 2 footprint
    // that reaches to (3, 4).
    void SetUp() override {
        testing::InitFullBoard(area);
        StageData::HardMachine machine;
        machine.point = Position(2, 3);
        machine.hp = 3;
        level.HardMachines.hardMachines.push_back(machine);
        GridEatingCommand::Area = &area;
    }
    // The static pointer refers to a member of this fixture and must not outlive it.
    void TearDown() override { GridEatingCommand::Area = nullptr; }

    GameArea area;
    StageData level;
    ObstacleContainers containers;
};

// Follows the machine through set-up, one hit and a second set-up. The pictures show six rows by
// five columns, with the hits left after the letter.
TEST_F(ObstacleContainersTest, SetUpCopiesTheLevelsMachinesAndWritesTheirFootprints) {
    ObstacleContainers::CopyFromLevel(area, level);
    EXPECT_EQ(Picture(area, Layer::Cell, 6, 5), Cells({/*    0 1 2  3  4 */
                                                       /*0*/ ". . .  .  .",
                                                       /*1*/ ". . .  .  .",
                                                       /*2*/ ". . .  .  .",
                                                       /*3*/ ". . A3 A3 .",
                                                       /*4*/ ". . A3 A3 .",
                                                       /*5*/ ". . .  .  ."}));
    // The hit lands on (3, 4), the corner diagonally opposite the anchor. The four cells share one
    // record, so they all go from A3 to A2 together.
    stage::ObstacleHitServices services;
    area.HardMachines.EatBlockStart(area, services, 3, 4, HitType::Bomb);
    EXPECT_EQ(Picture(area, Layer::Cell, 6, 5), Cells({". . . . .", ". . . . .", ". . . . .", ". . A2 A2 .",
                                                       ". . A2 A2 .", ". . . . ."}));
    // The level's record still has its 3 hits, which is what the second set-up below relies on.
    EXPECT_EQ(level.HardMachines.hardMachines[0].hp, 3);
    // A second set-up replaces the board's containers with fresh copies.
    ObstacleContainers::CopyFromLevel(area, level);
    // A size of 1 shows that the earlier copy was replaced; appending would leave two machines on
    // the same cells.
    ASSERT_EQ(area.HardMachines.hardMachines.size(), 1u);
    EXPECT_EQ(Picture(area, Layer::Cell, 6, 5), Cells({". . . . .", ". . . . .", ". . . . .", ". . A3 A3 .",
                                                       ". . A3 A3 .", ". . . . ."}));
}

// The curtain's two points are both inclusive, so (5, 1) to (6, 2) covers four cells, and it is
// written to the cover layer. The rocket lies in the cell layer and extends one cell in its
// direction, from (0, 8) to (1, 8). The machine from SetUp is in the level as well and so appears
// in the second picture.
TEST_F(ObstacleContainersTest, SetUpAlsoCopiesCurtainsAndRocketsWithTheirFootprints) {
    StageData::Curtain curtain;
    curtain.pointStart = Position(5, 1);
    curtain.pointEnd = Position(6, 2);
    curtain.collectItem.target = GameElements::Block;
    curtain.collectItem.targetNum = 4;
    level.Curtains.curtains.push_back(curtain);
    StageData::Rocket rocket;
    rocket.point = Position(0, 8);
    rocket.dir = TDirection::EDir_Right;
    rocket.color = TBlockColor::Color2;
    rocket.count = 3;
    level.Rockets.Rockets.push_back(rocket);

    ObstacleContainers::CopyFromLevel(area, level);
    EXPECT_EQ(Picture(area, Layer::Cover, 4), Cells({/*    0 1 2 3 4 5  6  7 8 */
                                                     /*0*/ ". . . . . .  .  . .",
                                                     /*1*/ ". . . . . C1 C1 . .",
                                                     /*2*/ ". . . . . C1 C1 . .",
                                                     /*3*/ ". . . . . .  .  . ."}));
    EXPECT_EQ(Picture(area, Layer::Cell, GameArea::Height), Cells({/*     0  1  2  3  4  5  6  7  8 */
                                                                   /*0*/  ".  .  .  .  .  .  .  .  .",
                                                                   /*1*/  ".  .  .  .  .  .  .  .  .",
                                                                   /*2*/  ".  .  .  .  .  .  .  .  .",
                                                                   /*3*/  ".  .  A3 A3 .  .  .  .  .",
                                                                   /*4*/  ".  .  A3 A3 .  .  .  .  .",
                                                                   /*5*/  ".  .  .  .  .  .  .  .  .",
                                                                   /*6*/  ".  .  .  .  .  .  .  .  .",
                                                                   /*7*/  ".  .  .  .  .  .  .  .  .",
                                                                   /*8*/  "K1 K1 .  .  .  .  .  .  .",
                                                                   /*9*/  ".  .  .  .  .  .  .  .  .",
                                                                   /*10*/ ".  .  .  .  .  .  .  .  ."}));
    ASSERT_EQ(area.Curtains.curtains.size(), 1u);
    ASSERT_EQ(area.Rockets.Rockets.size(), 1u);
    // The board's copies are its own: crediting them leaves the loaded level as it was.
    area.Curtains.curtains[0].collectItem.currentNum = 2;
    EXPECT_EQ(level.Curtains.curtains[0].collectItem.currentNum, 0);
}

// Covers containers of different shapes: a list, maps keyed by a cell's integer form and a plain
// set. After the copy the board's side is changed and the level's side is read, which would expose
// any storage shared between them.
TEST_F(ObstacleContainersTest, SetUpGivesTheBoardItsOwnCopyOfEveryOtherContainer) {
    StageData::IceBox box;
    box.point = Position(6, 6);
    box.hp = 4;
    level.IceBoxes.IceBoxs.push_back(box);
    StageData::BlueBasket basket;
    basket.point = Position(1, 1);
    basket.hp = 3;
    level.BlueBaskets.target[Position(1, 1).ToInt()] = basket;
    level.GlassBoxes = {10, 12};
    const std::vector<int> weights{0, 0, 5, 0, 0, 7};
    level.FukubukuroDatas.target[20] = StageData::FukubukuroData(weights);

    ObstacleContainers::CopyFromLevel(area, level);
    ASSERT_EQ(area.IceBoxes.IceBoxs.size(), 1u);
    EXPECT_EQ(area.IceBoxes.IceBoxs[0].hp, 4);
    ASSERT_EQ(area.BlueBaskets.count(Position(1, 1).ToInt()), 1u);
    EXPECT_EQ(area.GlassBoxes, (std::set<int>{10, 12}));
    ASSERT_EQ(area.FukubukuroData.count(20), 1u);
    // Six weights go in and five come out: the trailing 7 is gone by the time the board has its
    // copy, and the first five keep their places.
    EXPECT_EQ(area.FukubukuroData.at(20).Weight, (std::vector<int>{0, 0, 5, 0, 0}));
    area.IceBoxes.IceBoxs[0].hp = 1;
    area.BlueBaskets.clear();
    EXPECT_EQ(level.IceBoxes.IceBoxs[0].hp, 4);
    EXPECT_EQ(level.BlueBaskets.target.size(), 1u);
    // A second set-up starts from the level again.
    area.GlassBoxes.erase(10);
    // By now the board has lost glass box 10 and its ice box is down to 1 hit. The repeated copy
    // brings back both boxes and the 4 hits.
    ObstacleContainers::CopyFromLevel(area, level);
    EXPECT_EQ(area.GlassBoxes.size(), 2u);
    EXPECT_EQ(area.IceBoxes.IceBoxs[0].hp, 4);
}

// A hit on a covered cell must be queued at the anchor, where the single record lives: (3, 4) maps
// to (2, 3) and reads 3 hits. A cell outside the footprint, or the right cell asked for another
// element, maps to itself and reads 0.
TEST_F(ObstacleContainersTest, HitsOnAnyCellOfAMachineGoToItsAnchorAndReadItsHitsLeft) {
    ObstacleContainers::CopyFromLevel(area, level);
    struct Case { Position cell; GameElements element; Position queuedAt; int hp; bool record; };
    for (const Case& c : {
             Case{{2, 3}, GameElements::HardMachine, {2, 3}, 3, true},
             Case{{3, 4}, GameElements::HardMachine, {2, 3}, 3, true},
             Case{{4, 4}, GameElements::HardMachine, {4, 4}, 0, false},  // beside the machine
             Case{{3, 4}, GameElements::Machine, {3, 4}, 0, false},      // another kind
         }) {
        SCOPED_TRACE(c.cell.ToString());
        EXPECT_EQ(ObstacleContainers::GetVaildPosition(area, c.element, c.cell), c.queuedAt);
        // These queries take no board argument and use the static Area, unlike GetVaildPosition,
        // which is handed the board.
        EXPECT_EQ(containers.GetGridElementHp(c.cell, c.element), c.hp);
        EXPECT_EQ(containers.HasRecord(c.element, c.cell), c.record);
        // The optional is empty exactly where HasRecord is false, so a caller can tell a missing
        // record from a hit count.
        EXPECT_EQ(containers.RecordHpForDuration(c.element, c.cell).has_value(), c.record);
    }
}

// The machine is still in the board's containers; only the static pointer is gone. The queries
// must then answer as if there were no record.
TEST_F(ObstacleContainersTest, WithoutABoardNoRecordAnswers) {
    ObstacleContainers::CopyFromLevel(area, level);
    GridEatingCommand::Area = nullptr;
    EXPECT_FALSE(containers.RecordHpForDuration(GameElements::HardMachine, Position(2, 3)).has_value());
    EXPECT_EQ(containers.GetGridElementHp(Position(2, 3), GameElements::HardMachine), 0);
}

// These flags and counters are static, so they carry over from one level to the next. The copy has
// to reset them even for kinds the new level lacks, or a later board would start with a closed
// spawner or old totals.
TEST_F(ObstacleContainersTest, EverySetUpOpensTheSpawnerKindsWhetherTheLevelHasThemOrNot) {
    // What an earlier level with baskets, crucibles and seed boxes left behind.
    StageData::BlueBasket::IsClose = true;
    StageData::BlueBasket::m_totalGenCount = 5;
    StageData::BlueBasket::m_finishedCount = 4;
    StageData::Crucible::IsClose = true;
    StageData::Crucible::m_gatherCount = 6;
    StageData::Crucible::m_fieldCount = 2;
    StageData::SeedBoxData::IsClose = true;
    StageData::SeedBoxData::m_TotalGenCount = 3;
    StageData::SeedBoxData::m_FinishedCound = 1;
    // Guards the premise: with such obstacles in the level, the reset could be a side effect of
    // copying them.
    ASSERT_TRUE(level.BlueBaskets.target.empty() && level.Crucibles.target.empty() && level.SeedBox.target.empty());

    ObstacleContainers::CopyFromLevel(area, level);
    EXPECT_FALSE(StageData::BlueBasket::IsClose);
    EXPECT_EQ(StageData::BlueBasket::m_totalGenCount, 0);
    EXPECT_EQ(StageData::BlueBasket::m_finishedCount, 0);
    EXPECT_FALSE(StageData::Crucible::IsClose);
    EXPECT_EQ(StageData::Crucible::m_gatherCount, 0);
    EXPECT_EQ(StageData::Crucible::m_fieldCount, 0);
    EXPECT_FALSE(StageData::SeedBoxData::IsClose);
    EXPECT_EQ(StageData::SeedBoxData::m_TotalGenCount, 0);
    EXPECT_EQ(StageData::SeedBoxData::m_FinishedCound, 0);
}

// On a running level, whose board the hit commands act on: the fly bombs' launcher and target
// snapshot are the level's.
class ObstacleContainersLevelTest : public ::testing::Test {
protected:
    // The layer bounds are static and start inverted, minimum at Max and maximum at None, so no
    // range from an earlier board remains when the new one is filled. The clock then moves to 1 s,
    // so the tests do not run at time zero.
    ObstacleContainersLevelTest() {
        testsupport::ResetClocks();
        GameArea::MinLayer = GameLayer::Max;
        GameArea::MaxLayer = GameLayer::None;
        logic.m_gameFlow = TGameFlow::EGameState_Playing;
        testing::InitFullBoard(area);
        Timer::AdvanceClocks(1.0f);
    }
    // The body runs before `logic` is destroyed, so the references into it are still valid. Fly
    // bombs and queued hits go first, then the cells, and last the static clocks and layer bounds
    // that the next test would otherwise inherit.
    ~ObstacleContainersLevelTest() override {
        logic.FlyBombManager->ClearFlyBombData();
        area.Init();
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.MakeBlockFree(x, y);
        testsupport::ResetClocks();
        GameArea::MinLayer = GameLayer::Max;
        GameArea::MaxLayer = GameLayer::None;
    }
    // Board ticks until no hit is queued.
    void Settle() {
        // The limit of 200 ticks is 4 s of game time. A hit that never finishes therefore ends the
        // loop and fails a later check instead of hanging the run.
        for (int i = 0; i < 200 && area.HasEatCommand(); ++i) {
            Timer::AdvanceClocks(0.02f);
            // The board keeps its own copy of the time, which has to follow the clock before
            // Update runs.
            area.CurTime = Timer::s_currentGameTime;
            area.Update();
        }
    }

    testing::EditorLogCapture capture;
    // Must stay declared before the two references below, which are bound from its members in
    // declaration order.
    GameLogic logic;
    GameArea& area = *logic.gameArea;
    FlyBombManager& flyBombs = *logic.FlyBombManager;
};

// Destroys the same fly bomb in two ways. A match launches one plane and also queues Bomb hits on
// the four neighbours; a rainbow launches the plane alone.
TEST_F(ObstacleContainersLevelTest, ADestroyedFlyBombLaunchesAPlaneWithItsCrossUnlessARainbowTookIt) {
    struct Case {
        const char* name;
        HitType hit;
        bool cross;
    };
    const Case cases[] = {{"by a match", HitType::Match, true}, {"by a rainbow", HitType::Rainbow, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::PlacePiece(area, {4, 4}, GameElements::FlyBomb, 1, TBlockColor::None);
        for (Position cell : {Position(3, 4), Position(5, 4), Position(4, 3), Position(4, 5)}) testing::PlacePiece(area, cell);
        area.CreateEatCommand({4, 4}, {4, 4}, GameElements::None)->SetHitBy(c.hit)->Start();
        // Stops on the first tick that has a fly bomb, because the neighbours' hits are looked up
        // in the queues and further ticks could carry them out. The cap is 100 ticks, or 2 s.
        for (int i = 0; i < 100 && flyBombs.GetFlyBombCount() == 0; ++i) {
            Timer::AdvanceClocks(0.02f);
            area.CurTime = Timer::s_currentGameTime;
            area.Update();
        }
        // An ASSERT, since the next lines index the first fly bomb and cannot run on an empty
        // list.
        ASSERT_EQ(flyBombs.GetFlyBombCount(), 1);
        EXPECT_EQ(flyBombs.m_flyBombs[0]->m_startPos, Position(4, 4));
        EXPECT_EQ(flyBombs.m_flyBombs[0]->m_special, GameElements::None);
        for (Position cell : {Position(3, 4), Position(5, 4), Position(4, 3), Position(4, 5)}) {
            EXPECT_EQ(testing::HitOn(cell, HitType::Bomb) != nullptr, c.cross) << cell.ToString();
        }
        // Clears planes, queues and pieces between the cases. Otherwise Bomb hits left by the
        // match case could show up in the rainbow case, which expects none.
        flyBombs.ClearFlyBombData();
        area.Init();
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.MakeBlockFree(x, y);
    }
}

// The snapshot is taken once, after both obstacles are placed, so each later count must come from
// the hits updating it. The ice goes 2, 1, 0 as its hits are used up, while the hat drops from
// MAX_HP to 0 with a single hit.
TEST_F(ObstacleContainersLevelTest, ObstacleHitsKeepTheFlyBombTargets) {
    // Gives all elements the same score, so the outcome does not depend on a level's own table.
    area.ElementFlyBombScore.assign(GameArea::ElementCount, 1);
    FlyBombSnapshot& snapshot = flyBombs.SnapShot;
    area.SetLayer(6, 6, GameElements::Ice, 2, TBlockColor::None);
    area.SetLayer(1, 1, GameElements::Hat, 1, TBlockColor::None);
    snapshot.TakeAllGridSnapshot();
    EXPECT_EQ(snapshot.gridSnapshot[6][6].canHitCount, 2);
    // The hat was placed with 1 hit, yet it offers MAX_HP: its count as a target does not follow
    // its layer's hits.
    EXPECT_EQ(snapshot.gridSnapshot[1][1].canHitCount, GameRule::MAX_HP);

    // One hit on the ice: one hit less to offer.
    area.CreateEatCommand({6, 6}, {6, 6}, GameElements::Ice)->SetHitBy(HitType::Bomb)->Start();
    // Start leaves the hit queued, so the board has to run before the layer and the snapshot are
    // read.
    Settle();
    // Row 6 of the picture has seven columns, so the last token is the cell (6, 6), now with one
    // hit left.
    EXPECT_EQ(Picture(area, Layer::Under, 7, 7).rows[6], testing::Tokens(". . . . . . I1"));
    EXPECT_EQ(snapshot.gridSnapshot[6][6].canHitCount, 1);
    // A hat with no hat goal to serve is no target any more once hit.
    area.CreateEatCommand({1, 1}, {1, 1}, GameElements::Hat)->SetHitBy(HitType::Bomb)->Start();
    Settle();
    EXPECT_EQ(snapshot.gridSnapshot[1][1].canHitCount, 0);
    // The last hit on the ice clears its slot, and with it the target.
    area.CreateEatCommand({6, 6}, {6, 6}, GameElements::Ice)->SetHitBy(HitType::Bomb)->Start();
    Settle();
    EXPECT_EQ(snapshot.gridSnapshot[6][6].canHitCount, 0);
    // With the ice cleared and the hat withdrawn, no cell is left for a fly bomb to aim at.
    EXPECT_EQ(snapshot.GetGridListAvaliableCount(), 0);
}

}  // namespace
}  // namespace tovanest
