// The hard machine hit for real: hits made by the board, queued at the machine's anchor, started
// and ended by the board tick of a running logic, with the goal credited through the logic.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/util/Timer.h"
#include "board/stage/CollectItem.h"
#include "board/ObstacleContainers.h"
#include "board/stage/HardMachine.h"
#include "board/stage/ObstacleHitServices.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/ClockReset.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

// The records' services of the running logic (goal credit and goal slots go to the logic), with
// the effects, animations and sounds written down in order.
class RecordingServices : public stage::ObstacleHitServices {
public:
    std::vector<std::string> calls;

    bool AddCollect(int x, int y, GameElements element, TBlockColor color, float delay) override {
        calls.push_back("collect " + Position(x, y).ToString());
        return GameLogic::Instance->AddCollect(x, y, element, color, delay, nullptr);
    }
    int GetCollectTargetIndex(GameElements element, TBlockColor color) override {
        return GameLogic::Instance->gameArea->GetCollectTargetIndex(element, color);
    }
    void OnAddCollectEnd(int slot) override {
        calls.push_back("collectEnd " + std::to_string(slot));
        GameLogic::Instance->OnAddCollectEnd(slot);
    }
    void PlayBoardEffect(const std::string& name, int x, int y, int w, int h) override {
        calls.push_back(name + " " + Position(x, y).ToString() + " " + std::to_string(w) + "x" + std::to_string(h));
    }
    void PlayCellAnimation(int, int, const std::string& name) override { calls.push_back(name); }
    void PlaySound(const std::string& name) override { calls.push_back(name); }

    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// A running logic on a 9 x 11 board with the default layers, a hard machine of 5 hits at (2, 2)
// and a goal of one hard machine. Frames step the game clock by kDt and run the logic's frame.
class HardMachineHitsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    HardMachineHitsTest() {
        testsupport::ResetClocks();
        GameArea::MinLayer = GameLayer::Max;
        GameArea::MaxLayer = GameLayer::None;
        logic = std::make_unique<GameLogic>();
        area = logic->gameArea.get();
        testing::InitFullBoard(*area);
        stage::CollectItem goal;
        goal.target = GameElements::HardMachine;
        goal.targetNum = 1;
        area->CollectTargets[0] = stage::CollectItem(goal);
        StageData level;
        stage::HardMachine machine;
        machine.point = Position(2, 2);
        level.HardMachines.hardMachines.push_back(machine);
        ObstacleContainers::CopyFromLevel(*area, level);
        GridEatingCommand::Board = &containers;
        Timer::s_currentGameTime = 1.0f;
    }
    ~HardMachineHitsTest() override {
        area->Init();  // empties every queue into the pool
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area->MakeBlockFree(x, y);
        GridEatingCommand::Board = nullptr;
        logic.reset();
        testsupport::ResetClocks();
        GameArea::MinLayer = GameLayer::Max;
        GameArea::MaxLayer = GameLayer::None;
    }

    void Frame() {
        Timer::s_currentGameTime += kDt;
        logic->Update();
    }
    void Settle() {
        for (int i = 0; i < 100 && area->HasEatCommand(); ++i) Frame();
    }
    void Hit(Position cell, Position action, HitType hitType) {
        area->CreateEatCommand(cell, action, GameElements::None)->SetHitBy(hitType)->Start();
    }
    // The HardMachine slots of the top-left 5 x 5 cells: '.' an empty slot, else its hp.
    std::vector<std::string> Slots() const {
        std::vector<std::string> rows;
        const int layer = area->GetElementLayerIndex(GameElements::HardMachine);
        for (int y = 0; y < 5; ++y) {
            std::string row;
            for (int x = 0; x < 5; ++x) {
                const auto& slot = area->GridDatas[x][y]->Grids[static_cast<std::size_t>(layer)];
                row += slot.element == GameElements::HardMachine ? static_cast<char>('0' + slot.hp) : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }
    int Machines() const { return static_cast<int>(area->HardMachines.hardMachines.size()); }
    int HitsLeft() const { return area->GetGridElementHp(3, 3, GameElements::HardMachine, true); }
    int Credited() const { return area->CollectTargets[0]->currentNum; }

    testing::EditorLogCapture m_capture;
    std::unique_ptr<GameLogic> logic;
    GameArea* area = nullptr;
    RecordingServices services;
    ObstacleContainers containers{&services};
};

TEST_F(HardMachineHitsTest, WeakHitsAndAMatchBesideItLeaveItUntouched) {
    const Position beside[] = {Position(4, 1), Position(4, 2), Position(4, 3)};
    for (const Position& cell : beside) {
        testing::PlacePiece(*area, cell, GameElements::Block, 1, TBlockColor::Color2);
        Hit(cell, beside[1], HitType::Match);
    }
    for (HitType weak : {HitType::Match, HitType::Rainbow, HitType::SideMatch, HitType::MergeBomb, HitType::Basket}) {
        Hit({3, 2}, {6, 6}, weak);
        EXPECT_EQ(GameArea::m_gridCommand[2][2].GetGridCommandCount(), 0) << ToString(weak);
    }
    Settle();
    EXPECT_EQ(area->m_blocks[4][2], nullptr);  // the match itself went through
    EXPECT_EQ(HitsLeft(), 5);
    EXPECT_EQ(Credited(), 0);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(Slots(), (std::vector<std::string>{".....", ".....", "..11.", "..11.", "....."}));
    EXPECT_EQ(testing::Picture(*area, testing::Layer::Cell, 5, 5),
              testing::Cells({". . .  .  .", ". . .  .  .", ". . A5 A5 .", ". . A5 A5 .", ". . .  .  ."}));
}

TEST_F(HardMachineHitsTest, FivePowerfulActionsBreakItCreditingAtTheLastStartAndClearingAtItsEnd) {
    struct Strike {
        HitType hit;
        Position cell;
        Position action;
    };
    const Strike strikes[] = {{HitType::LineBomb, {2, 3}, {0, 3}},
                              {HitType::Bomb, {3, 3}, {4, 4}},
                              {HitType::Item, {3, 2}, {3, 2}},
                              {HitType::FlyBomb, {2, 2}, {8, 8}},
                              {HitType::DoubleRainbow, {3, 3}, {5, 3}}};
    for (const Strike& s : strikes) Hit(s.cell, s.action, s.hit);
    ASSERT_EQ(GameArea::m_gridCommand[2][2].GetGridCommandCount(), 5);

    std::vector<std::string> particles;
    int creditedAtHit = -1;
    std::vector<std::string> slotsAfterLastStart;
    bool finishAskedAtBreak = false;
    for (int frame = 0; frame < 40 && area->HasEatCommand(); ++frame) {
        const int before = HitsLeft();
        Frame();
        for (const std::string& call : services.Take()) {
            if (call.rfind("Effect_HardMachine", 0) == 0 && call.find("Door") == std::string::npos) particles.push_back(call);
        }
        if (creditedAtHit < 0 && Credited() == 1) creditedAtHit = Machines() == 1 ? 5 - HitsLeft() : -2;
        if (before == 1 && HitsLeft() == 0) {
            slotsAfterLastStart = Slots();
            finishAskedAtBreak = logic->needCheckStage;
        }
    }
    EXPECT_EQ(particles, (std::vector<std::string>{"Effect_HardMachine5 (2,2) 2x2", "Effect_HardMachine4 (2,2) 2x2",
                                                   "Effect_HardMachine3 (2,2) 2x2", "Effect_HardMachine2 (2,2) 2x2",
                                                   "Effect_HardMachine1 (2,2) 2x2"}));
    EXPECT_EQ(creditedAtHit, 5);
    // Broken at its last start: the anchor's slot shows it, the cells still hold it.
    EXPECT_EQ(slotsAfterLastStart, (std::vector<std::string>{".....", ".....", "..01.", "..11.", "....."}));
    EXPECT_EQ(Slots(), (std::vector<std::string>{".....", ".....", ".....", ".....", "....."}));
    EXPECT_EQ(testing::Picture(*area, testing::Layer::Cell, 5, 5), testing::Cells(std::vector<std::string_view>(5, ". . . . .")));
    EXPECT_EQ(Machines(), 0);
    EXPECT_TRUE(finishAskedAtBreak);  // the met goal asks for the finish check
}

TEST_F(HardMachineHitsTest, OneActionOverSeveralCellsTakesOneHit) {
    for (Position cell : {Position(2, 2), Position(3, 2), Position(2, 3), Position(3, 3)}) Hit(cell, {3, 3}, HitType::Bomb);
    Hit({2, 3}, {0, 3}, HitType::LineBomb);
    Hit({3, 3}, {0, 3}, HitType::LineBomb);
    Settle();
    EXPECT_EQ(HitsLeft(), 3);
    EXPECT_EQ(Slots(), (std::vector<std::string>{".....", ".....", "..11.", "..11.", "....."}));
    EXPECT_EQ(testing::Picture(*area, testing::Layer::Cell, 5, 5),
              testing::Cells({". . .  .  .", ". . .  .  .", ". . A3 A3 .", ". . A3 A3 .", ". . .  .  ."}));
}

TEST_F(HardMachineHitsTest, HitsBeyondItsLastHitChangeNothing) {
    area->HardMachines.hardMachines[0].hp = 1;
    Hit({2, 2}, {0, 0}, HitType::Bomb);
    // Its last hit is on its way: a hit on the cell's top element finds nothing more to strike.
    Hit({3, 3}, {1, 1}, HitType::Bomb);
    EXPECT_EQ(GameArea::m_gridCommand[2][2].GetGridCommandCount(), 1);
    // One aimed at the machine itself is queued, and closed without effect once the machine is gone.
    area->CreateEatCommand({3, 3}, {1, 1}, GameElements::HardMachine)->SetHitBy(HitType::Bomb)->Start();
    ASSERT_EQ(GameArea::m_gridCommand[2][2].GetGridCommandCount(), 2);
    Settle();
    EXPECT_EQ(Credited(), 1);
    const std::vector<std::string> calls = services.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "collect (2,2)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "sound_hardmachine_break"), 1);
    EXPECT_EQ(Machines(), 0);
}

}  // namespace
}  // namespace tovanest
